#pragma once

#include <QList>
#include <QWidget>

#include "modules/pos/widgets/list_selection.h"
#include "ui/route.h"

class AddExpenseViewModel;
class AppBar;
class BillActionMenu;
class ExpandableCard;
class ExpenseViewModel;
class PagedCardList;
class QDialog;
class QPushButton;
class QToolButton;

namespace expenses {

// The expense list ("/pos-expense"): expenses newest first, twenty a page, with the
// total of the chosen status and period, a quick add, selection and deletion. The route
// argument "keyword" prefills the quick add's title.
class IndexScreen : public QWidget {
  Q_OBJECT
 public:
  // The menu entries, in menu order.
  enum class BillAction { select, selectAll, deleteSelected, category };

  explicit IndexScreen(RouteContext& ctx, QWidget* parent = nullptr);

  const ListSelection& selection() const { return selection_; }
  BillActionMenu* menu() const { return menu_; }
  const QList<ExpandableCard*>& cards() const;
  PagedCardList* list() const { return list_; }
  QPushButton* statusChip() const { return statusChip_; }
  QWidget* totalCard() const { return totalCard_; }
  bool isOnline() const { return isOnline_; }

  void handleMenuAction(BillAction action);
  void toggleSelection(int index);
  // The status chip: the first tap filters to "paid", later taps open the period sheet.
  void tapStatusChip();
  // Opens the quick-add dialog (not modal) and returns it.
  QDialog* openQuickAdd();

 private:
  void initSettings();
  void sync();
  ExpandableCard* buildCard(int index);
  void refreshChip();
  void refreshTotal();
  void deleteSelected();

  ExpenseViewModel* vm_;
  AddExpenseViewModel* addVm_;
  QString startTitle_;
  bool isOnline_ = false;
  bool showTotal_ = true;
  ListSelection selection_;
  AppBar* appBar_;
  BillActionMenu* menu_;
  QPushButton* statusChip_;
  PagedCardList* list_;
  QWidget* totalCard_;
};

}  // namespace expenses
