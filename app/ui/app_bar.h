#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QToolButton;

// The title bar of a screen: a back arrow (shown while the screen's navigator can close
// a page; it closes the top page), the title, and room for actions on the right.
class AppBar : public QWidget {
  Q_OBJECT
 public:
  explicit AppBar(const QString& title, QWidget* parent = nullptr);

  void setTitle(const QString& title);
  QString title() const;
  // Centres the title in the bar's free width (left-aligned by default).
  void setTitleCentered(bool centered);
  // Adds a widget (a button, a ListActions menu) at the right end.
  void addAction(QWidget* action);
  QToolButton* backButton() const { return back_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QLabel* title_;
  QToolButton* back_;
  QHBoxLayout* actions_;
};
