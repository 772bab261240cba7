#pragma once

#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QVariantAnimation;

namespace categories {

class ApiLoadViewModel;
class CategoryMenuViewModel;

// A branch of the category menu: a 32 px row that only opens and closes its child rows
// (200 ms), keyed by the category's server id.
class MiniExpansionTile : public QWidget {
  Q_OBJECT
 public:
  MiniExpansionTile(const QString& title, const QList<QWidget*>& children, int leadingSize, int indent,
                    const QVariant& idBackend, CategoryMenuViewModel* vm, QWidget* parent = nullptr);

  static constexpr double kOpenTurn = 1.57;  // radians the arrow turns while open

  QWidget* header() const { return header_; }
  QWidget* body() const { return body_; }
  bool isOpen() const { return open_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void sync(bool animate);

  QVariant idBackend_;
  QPointer<CategoryMenuViewModel> vm_;
  QWidget* header_;
  QLabel* arrow_;
  QWidget* body_;
  QVariantAnimation* animation_;
  bool open_ = false;
};

// The community category menu: the update button, a thin progress bar while the tree is
// read, and one row per category (branches open in place; a leaf opens its page).
class LeftMenu : public QWidget {
  Q_OBJECT
 public:
  LeftMenu(CategoryMenuViewModel* menu, ApiLoadViewModel* api, QWidget* parent = nullptr);

  void setMenuWidth(int width);
  int menuWidth() const { return width_; }
  QPushButton* updateButton() const { return update_; }
  bool isUpdating() const { return updating_; }
  // Starts the menu download unless one runs.
  void updateFromServer();

  // A row per node and level; `seen` keeps a category from being drawn twice.
  QWidget* rowFor(const QVariantMap& node, int level, QSet<qint64>& seen);

 private:
  void redraw();
  void showUpdating(bool updating);

  QPointer<CategoryMenuViewModel> vm_;
  QPointer<ApiLoadViewModel> api_;
  int width_ = 100;
  bool updating_ = false;
  QVariantList shown_;
  bool built_ = false;
  QPushButton* update_;
  QWidget* updateSpinner_;
  QProgressBar* progress_;
  QScrollArea* scroll_;
  QVBoxLayout* rows_;
  QLabel* empty_;
};

}  // namespace categories
