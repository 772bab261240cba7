#pragma once

#include <QWidget>

class ExpandableCard;
class PagedCardList;
class QToolButton;
class RouteContext;
class ResizableLeftMenu;

namespace invoices {

class IndexViewModel;

// "/pos-invoice": the printed-invoice templates, newest first, each with its id, name,
// a green check on the default one and a pen that opens the editor. The list reloads
// whenever the editor closes.
class IndexScreen : public QWidget {
  Q_OBJECT
 public:
  explicit IndexScreen(RouteContext& ctx, QWidget* parent = nullptr);

  QToolButton* addButton() const { return add_; }
  int cardCount() const;

 private:
  void redraw();
  ExpandableCard* buildCard(int index);
  void openEditor(const QVariantMap& arguments);

  IndexViewModel* vm_;
  ResizableLeftMenu* menu_;
  QToolButton* add_;
  PagedCardList* list_;
};

}  // namespace invoices
