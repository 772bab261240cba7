#pragma once

#include <QWidget>

#include "modules/pos/widgets/list_selection.h"
#include "ui/route.h"

class CartItemViewModel;
class ExpandableCard;
class PagedCardList;
class QLineEdit;
class QToolButton;

// The sale-line search ("/pos-cart-search"): sale lines by keyword, a hundred a page;
// the title of a line opens its sale's sheet. The route's argument is the keyword text
// under "keyword".
class CartSearchScreen : public QWidget {
  Q_OBJECT
 public:
  explicit CartSearchScreen(RouteContext& ctx, QWidget* parent = nullptr);

  bool isOnline = false;
  bool enableTax = false;
  bool showSearch = false;

  void _loadDatas(const QString& keyword = QString());
  // Selects the line of that id, or deselects it (a long press, or a tap in selection mode).
  void _toggleSelection(qint64 lineId);
  // The search sheet of one sale, loaded by its id.
  void _showCartDetail(qint64 cartId);
  // Submitting the search field: a text that is not blank is searched as typed.
  void submit();

  CartItemViewModel* viewModel() const { return vm_; }
  QLineEdit* searchField() const { return field_; }
  QToolButton* menuButton() const { return menu_; }
  PagedCardList* list() const { return list_; }
  const ListSelection& selection() const { return selection_; }
  // The cards of the listed lines built so far, in list order.
  const QList<ExpandableCard*>& cards() const;

  bool eventFilter(QObject* watched, QEvent* event) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void afterFirstFrame();
  QWidget* buildRow(int index);

  CartItemViewModel* vm_;
  QString routeKeyword_;
  bool firstFrameDone_ = false;
  ListSelection selection_;
  // Whether the press that began the current tap was on a line's title (opens its sale).
  bool pressOnTitle_ = false;
  QToolButton* menu_ = nullptr;
  QWidget* searchBox_ = nullptr;
  QToolButton* openSearch_ = nullptr;
  QLineEdit* field_ = nullptr;
  PagedCardList* list_ = nullptr;
};
