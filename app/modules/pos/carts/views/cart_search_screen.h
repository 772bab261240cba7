#pragma once

#include <QSet>
#include <QWidget>

#include "ui/route.h"

class CartItemViewModel;
class ExpandableCard;
class QCheckBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QTimer;
class QToolButton;
class QVBoxLayout;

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
  bool isSelectionMode = false;
  QSet<qint64> selectedIds;

  void _loadDatas(const QString& keyword = QString());
  void _toggleSelection(qint64 lineId);
  // The search sheet of one sale, loaded by its id.
  void _showCartDetail(qint64 cartId);
  // Submitting the search field: a text that is not blank is searched as typed.
  void submit();

  CartItemViewModel* viewModel() const { return vm_; }
  QLineEdit* searchField() const { return field_; }
  QToolButton* menuButton() const { return menu_; }
  // The cards of the listed lines, in list order.
  QList<ExpandableCard*> cards() const;

  bool eventFilter(QObject* watched, QEvent* event) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // One listed line: its card, the leading check box (selection mode) or id circle, and
  // the title that opens the line's sale.
  struct LineRow {
    qint64 id = 0;
    qint64 cartId = 0;
    ExpandableCard* card = nullptr;
    QCheckBox* check = nullptr;
    QLabel* badge = nullptr;
    QLabel* title = nullptr;
    bool pressOnTitle = false;
  };

  void afterFirstFrame();
  // Shows what the view model holds: a new first page builds every card, a further page
  // only appends its own.
  void syncRows();
  void clearRows();
  // Builds the cards of the view model's lines that have none yet, a few each turn of the
  // event loop until all have one.
  void buildRows();
  void appendRows(int from, int to);
  // Selection marks and check boxes of the cards from row `from` on, in place.
  void updateMarks(int from = 0);
  void tapRow(int index);

  CartItemViewModel* vm_;
  QString routeKeyword_;
  bool firstFrameDone_ = false;
  QSet<qint64> expanded_;
  QList<LineRow> lineRows_;
  QList<QWidget*> boxes_;  // the boxes the cards are built into, in list order
  QTimer* buildTimer_ = nullptr;  // the next step of buildRows
  QWidget* pagingSlot_ = nullptr;
  QToolButton* menu_ = nullptr;
  QWidget* searchBox_ = nullptr;
  QToolButton* openSearch_ = nullptr;
  QLineEdit* field_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QWidget* rows_ = nullptr;
  QVBoxLayout* rowsLayout_ = nullptr;
};
