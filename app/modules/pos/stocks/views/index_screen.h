#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include "modules/pos/widgets/list_selection.h"
#include "ui/route.h"

class AppBar;
class BillActionMenu;
class ExpandableCard;
class ListSearchBar;
class PagedCardList;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;
class ResizableLeftMenu;
class StockViewModel;

namespace stocks {

class SummaryCard;

// The stock list (routes "/pos-stock" and "/pos-stock-alert"): one row per product
// variant with its level, twenty at a time, newest first; search, quantity order, the
// stock summary with the low-stock list, selection and deletion, the stock download, and
// the jumps to the product form, the till, the stock entry and the stock history.
// {"isAlert": true} opens it on the low-stock rows.
class IndexScreen : public QWidget {
  Q_OBJECT
 public:
  // The menu entries, in menu order (the last two only online).
  enum class BillAction { select, selectAll, deleteSelected, inventoryLog, sync, uploadToServe };

  explicit IndexScreen(RouteContext& ctx, QWidget* parent = nullptr);
  ~IndexScreen() override;

  const ListSelection& selection() const { return selection_; }
  BillActionMenu* menu() const { return menu_; }
  const QList<ExpandableCard*>& cards() const;
  PagedCardList* list() const { return list_; }
  QLineEdit* searchField() const { return search_; }
  QWidget* toolbar() const { return toolbar_; }
  QWidget* summary() const { return summary_; }
  SummaryCard* quantityCard() const { return quantityCard_; }
  SummaryCard* lowStockCard() const { return lowStockCard_; }
  bool isOnline() const { return isOnline_; }
  bool isAlert() const { return isAlert_; }

  void handleMenuAction(BillAction action);
  // The sort menu: "desc", "asc", or empty for "Mặc định" (the default order).
  void chooseSort(const QString& sortQuantity);
  void toggleSelection(int index);
  void openSearch();
  void closeSearch();
  void showAnalytics();
  void openStockIn();

 private:
  void initSettings();
  // The first page without keyword in the given order, or the low-stock rows.
  void loadDatas(bool isAlert = false, const QString& sortQuantity = {});
  ExpandableCard* buildCard(int index);
  void syncSummary();
  void openForResult(const QString& route, const QVariantMap& arguments);
  void deleteSelected();
  void runServerCall(bool download);

  StockViewModel* vm_;
  AppBar* appBar_;
  BillActionMenu* menu_;
  ResizableLeftMenu* leftMenu_;
  QWidget* toolbar_;
  QToolButton* sortButton_;
  QWidget* summary_;
  QWidget* summarySpinner_;
  QWidget* summaryCards_;
  SummaryCard* quantityCard_;
  SummaryCard* valueCard_;
  SummaryCard* lowStockCard_;
  ListSearchBar* searchBar_;
  QLineEdit* search_;
  PagedCardList* list_;
  ListSelection selection_;
  bool isOnline_ = false;
  bool isAlert_ = false;
  bool showSummary_ = false;
  bool summaryLoading_ = false;
};

}  // namespace stocks
