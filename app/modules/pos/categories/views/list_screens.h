#pragma once

#include <QList>
#include <QVariant>
#include <QWidget>
#include <optional>

#include "config/async.h"
#include "modules/pos/widgets/list_selection.h"
#include "ui/route.h"

class AppBar;
class BillActionMenu;
class CategoryViewModel;
class ExpandableCard;
class QLineEdit;
class QVBoxLayout;
class UnitViewModel;
class ViewModel;

namespace pos_categories {

// What tells the category list and the unit list apart.
struct ListKind {
  const char* objectName;
  QString titleKey;       // "category" / "unit"
  QString formRoute;      // "/pos-category-add" / "/pos-unit-add"
  bool marksDefault;      // unit rows: the default unit in the primary colour with "default_on"
};

// One row as the list draws it; `record` goes to the form as its "record" argument.
struct ListRow {
  std::optional<qint64> id;
  std::optional<qint64> idBackend;
  QString name;
  bool synced = false;
  bool isDefault = false;
  bool isExpanded = false;
  QVariant record;
};

// The list of categories or units (the twins differ only by their ListKind and view
// model): the 20 newest rows, narrowed by the search field, with selection, delete and
// an edit panel per row. The subclasses hand over their view model's rows and calls.
class RecordListScreen : public QWidget {
  Q_OBJECT
 public:
  // The menu entries, in menu order (the last two only online, without action).
  enum class BillAction { select, selectAll, deleteSelected, category, unit, dowloadToApp, uploadToServe };

  const ListSelection& selection() const { return selection_; }
  QLineEdit* searchField() const { return search_; }
  QList<ExpandableCard*> cards() const { return cards_; }
  BillActionMenu* menu() const { return menu_; }
  bool isOnline() const { return isOnline_; }

  void handleMenuAction(BillAction action);
  void toggleSelection(int index);

 protected:
  RecordListScreen(const ListKind& kind, ViewModel* vm, QWidget* parent);

  virtual QList<ListRow> rows() const = 0;
  virtual void setRowExpanded(int index, bool expanded) = 0;
  virtual void load(const QString& keyword) = 0;
  virtual NotifyFuture deleteMultiple(bool isOnline, const QList<qint64>& ids, const QList<qint64>& idBackends) = 0;

 private:
  void initSettings();
  void rebuild();
  ExpandableCard* buildCard(const ListRow& row);
  void refreshSelection();
  void openForm(const QVariantMap& arguments);
  void deleteSelected();

  ListKind kind_;
  AppBar* appBar_;
  BillActionMenu* menu_;
  QLineEdit* search_;
  QWidget* listBox_;
  QVBoxLayout* list_;
  QList<ExpandableCard*> cards_;
  QList<ListRow> shown_;
  ListSelection selection_;
  bool isOnline_ = false;
};

// The category list (route "/pos-category").
class IndexScreen : public RecordListScreen {
  Q_OBJECT
 public:
  explicit IndexScreen(RouteContext& ctx, QWidget* parent = nullptr);

 protected:
  QList<ListRow> rows() const override;
  void setRowExpanded(int index, bool expanded) override;
  void load(const QString& keyword) override;
  NotifyFuture deleteMultiple(bool isOnline, const QList<qint64>& ids, const QList<qint64>& idBackends) override;

 private:
  CategoryViewModel* vm_;
};

// The unit list (route "/pos-unit").
class UnitScreen : public RecordListScreen {
  Q_OBJECT
 public:
  explicit UnitScreen(RouteContext& ctx, QWidget* parent = nullptr);

 protected:
  QList<ListRow> rows() const override;
  void setRowExpanded(int index, bool expanded) override;
  void load(const QString& keyword) override;
  NotifyFuture deleteMultiple(bool isOnline, const QList<qint64>& ids, const QList<qint64>& idBackends) override;

 private:
  UnitViewModel* vm_;
};

}  // namespace pos_categories
