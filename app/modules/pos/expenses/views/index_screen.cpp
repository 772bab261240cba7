/*
 * Builds the expense list screen: an app bar whose menu offers select, select all, delete and
 * category, a sideways strip with the quick-add button and the "paid" status chip, a paged card
 * list over ExpenseViewModel's expenses, and a total card. The view model's changed signal drives
 * sync, which redraws the chip and the total and hands the list the page, the loading state and
 * whether more pages remain. Each action that changes the rows (the status filter, the quick add,
 * a delete) calls list_->rebuildAfterLoad before the view model loads again. The settings and the
 * first load wait until the constructor's turn of the event loop is over.
 */
#include "modules/pos/expenses/views/index_screen.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/app_setting_helper.h"
#include "config/format_helpers.h"
#include "config/settings_cache.h"
#include "config/translations.h"
#include "modules/pos/expenses/viewmodels/expense_view_model.h"
#include "modules/pos/widgets/bill_action_menu.h"
#include "modules/pos/widgets/cloud_icon.h"
#include "modules/pos/widgets/elided_label.h"
#include "modules/pos/widgets/expandable_card.h"
#include "modules/pos/widgets/list_parts.h"
#include "modules/pos/widgets/list_row_parts.h"
#include "modules/pos/widgets/paged_card_list.h"
#include "modules/pos/widgets/time_filter_picker.h"
#include "ui/amount_line_edit.h"
#include "ui/app_bar.h"
#include "ui/clear_layout.h"
#include "ui/navigator.h"
#include "ui/ui_helpers.h"

namespace expenses {
namespace {

// Accent colours: blue for the add button and the category entry, red for the delete entry, green
// for each row's total.
const QColor kBlue(0x21, 0x96, 0xf3);
const QColor kRed(0xf4, 0x43, 0x36);
const QColor kGreen(0x2e, 0x7d, 0x32);

// "name: value" for the opened row, when there is a value.
void addDetail(QVBoxLayout* box, const QString& key, const QString& value, QWidget* parent) {
  // An empty value adds no line, so a row with no note shows no "note:" line at all.
  if (value.isEmpty()) return;
  auto* label = new QLabel(translate(key) + QStringLiteral(": ") + value, parent);
  ListRowParts::setTextColor(label, QColor(0x61, 0x61, 0x61));
  box->addWidget(label);
}

}  // namespace

IndexScreen::IndexScreen(RouteContext& ctx, QWidget* parent)
    : QWidget(parent), vm_(ctx.read<ExpenseViewModel>()), addVm_(ctx.read<AddExpenseViewModel>()) {
  setObjectName(QStringLiteral("expenseIndexScreen"));
  // Only a string argument is taken, and it is trimmed; an absent argument or one of another type
  // leaves the quick add's title empty.
  const QVariant keyword = ctx.argument(QStringLiteral("keyword"));
  if (keyword.typeId() == QMetaType::QString) startTitle_ = keyword.toString().trimmed();

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  appBar_ = new AppBar(translate(QStringLiteral("expense")), this);
  appBar_->setTitleCentered(true);
  // Each chosen entry goes to handleMenuAction, which defers delete and category to a later turn
  // of the event loop.
  menu_ = BillActionMenu::create<BillAction>(
      {{BillAction::select, QStringLiteral("select"), AppIcon::CheckBox},
       {BillAction::selectAll, QStringLiteral("select_all"), AppIcon::SelectAll},
       {BillAction::deleteSelected, QStringLiteral("delete_selected"), AppIcon::Delete, kRed, true},
       {BillAction::category, QStringLiteral("category"), AppIcon::Category, kBlue, true}},
      [this](BillAction action) { handleMenuAction(action); }, appBar_);
  appBar_->addAction(menu_);
  column->addWidget(appBar_);

  // The top strip scrolls sideways on a narrow window.
  auto* strip = new QScrollArea(this);
  strip->setFrameShape(QFrame::NoFrame);
  strip->setWidgetResizable(true);
  // With the vertical bar off and the height fixed, the strip can only scroll sideways.
  strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  strip->setFixedHeight(50);
  auto* stripBox = new QWidget(strip);
  auto* tools = new QHBoxLayout(stripBox);
  tools->setContentsMargins(12, 8, 12, 6);
  tools->setSpacing(8);
  auto* add = ListRowParts::iconButton(AppIcon::AddCircle, kBlue, QStringLiteral("create_expense"), "addButton", stripBox);
  connect(add, &QToolButton::clicked, this, [this] { openQuickAdd(); });
  tools->addWidget(add);
  statusChip_ = new QPushButton(stripBox);
  statusChip_->setObjectName(QStringLiteral("paidChipButton"));
  connect(statusChip_, &QPushButton::clicked, this, &IndexScreen::tapStatusChip);
  tools->addWidget(statusChip_);
  tools->addStretch();
  strip->setWidget(stripBox);
  column->addWidget(strip);

  list_ = new PagedCardList(this);
  list_->setObjectName(QStringLiteral("expenseList"));
  // The list asks for more only while the view model has more pages and is not loading, so a
  // second scroll during a load does not request the same page twice.
  list_->canLoadMore = [this] { return vm_->hasMore && !vm_->isLoading(); };
  list_->onLoadMore = [this] { vm_->loadMore(); };
  // Rows are keyed by their local id, with 0 for a row that has none.
  list_->setRows(vm_->expenses, [](const ExpenseModel& e) { return e.id.value_or(0); }, [this](int i) { return buildCard(i); });
  // A selected row contributes both its local and its server id.
  list_->setSelection(&selection_, [this](int i) {
    const ExpenseModel& e = vm_->expenses.at(i);
    return ListSelection::Ids{e.id, e.idBackEnd};
  });
  column->addWidget(list_, 1);
  column->addWidget(ListRowParts::divider(this));

  totalCard_ = new QWidget(this);
  totalCard_->setObjectName(QStringLiteral("totalCard"));
  auto* totalBox = new QVBoxLayout(totalCard_);
  totalBox->setContentsMargins(16, 8, 16, 12);
  totalBox->setSpacing(2);
  column->addWidget(totalCard_);

  // Every change in the view model redraws the chip, the total and the list state together.
  connect(vm_, &ViewModel::changed, this, &IndexScreen::sync);
  refreshChip();
  refreshTotal();
  // The settings and the first page once the screen has been drawn.
  UIHelpers::afterThisTurn(this, [this] {
    // The cache is loaded before "is_online" is read. The list is rebuilt because isOnline_
    // decides whether buildCard adds the cloud icon.
    initSettings();
    list_->rebuildAfterLoad();
    // The first page is loaded only after the list has been told to rebuild once the load is in.
    vm_->loadDatas();
  });
}

void IndexScreen::initSettings() {
  loadSettingsCache();
  isOnline_ = getBoolSetting(QStringLiteral("is_online"));
  menu_->setOnline(isOnline_);
  list_->rebuild();
}

const QList<ExpandableCard*>& IndexScreen::cards() const { return list_->cards(); }

void IndexScreen::sync() {
  refreshChip();
  refreshTotal();
  // The list gets the last page loaded, whether a load is running and whether more pages remain.
  list_->sync(vm_->page, vm_->isLoading(), vm_->hasMore);
}

ExpandableCard* IndexScreen::buildCard(int index) {
  // The index points into vm_->expenses as it is now. Only the head is built here; the body is
  // built later.
  const ExpenseModel& row = vm_->expenses[index];
  auto* head = new QWidget;
  auto* headRow = new QHBoxLayout(head);
  headRow->setContentsMargins(0, 0, 0, 0);
  headRow->setSpacing(8);
  // The leading mark shows the selection state of this row's id, and a tap on it toggles that row.
  headRow->addWidget(ListRowParts::leadingMark(selection_.isSelectionMode, selection_.isSelected(row.id),
                                               row.id.value_or(0), head, [this, index] { toggleSelection(index); }));
  auto* name = new ElidedLabel(row.name + QStringLiteral("  "), head);
  name->setObjectName(QStringLiteral("nameLabel"));
  headRow->addWidget(name, 1);
  auto* total = new QLabel(formatMoney(row.total), head);
  total->setObjectName(QStringLiteral("totalLabel"));
  ListRowParts::setTextColor(total, kGreen, true);
  headRow->addWidget(total);
  // Without the "is_online" setting there is no cloud icon. A missing synced value counts as 0,
  // that is, not synced.
  if (isOnline_) headRow->addWidget(new CloudIcon(row.synced.value_or(0) == 1, head));

  // The opened row shows what the head leaves out; it is built when the card first opens.
  return new ExpandableCard(head, [row]() -> QWidget* {
    auto* body = new QWidget;
    auto* details = new QVBoxLayout(body);
    details->setContentsMargins(40, 4, 0, 0);
    details->setSpacing(2);
    addDetail(details, QStringLiteral("amount"), formatMoney(row.amount), body);
    addDetail(details, QStringLiteral("quantity"), QString::number(row.quantity), body);
    addDetail(details, QStringLiteral("status"), translate(row.status.value_or(QString())), body);
    addDetail(details, QStringLiteral("note"), row.note.value_or(QString()), body);
    addDetail(details, QStringLiteral("created_at"), row.createdAt.value_or(QString()), body);
    return body;
  });
}

void IndexScreen::toggleSelection(int index) { list_->toggle(index); }

void IndexScreen::refreshChip() {
  // The chip is active exactly when the status label is "paid". The "▾" suffix marks that the next
  // tap opens the period sheet.
  const bool active = vm_->statusLabel == QStringLiteral("paid");
  statusChip_->setText(translate(QStringLiteral("paid")) + (active ? QStringLiteral(" ▾") : QString()));
  statusChip_->setProperty("selected", active);
  statusChip_->setStyleSheet(active ? QStringLiteral("QPushButton { background: #1976d2; color: white; font-weight: bold; "
                                                     "border-radius: 14px; padding: 4px 12px; }")
                                    : QStringLiteral("QPushButton { background: #eeeeee; color: #212121; "
                                                     "border-radius: 14px; padding: 4px 12px; }"));
}

void IndexScreen::tapStatusChip() {
  // The first tap sets the status filter, and the view model reloads for it.
  if (vm_->statusLabel != QStringLiteral("paid")) {
    list_->rebuildAfterLoad();
    vm_->setFilterStatus(QStringLiteral("paid"), QStringLiteral("paid"));
    return;
  }
  list_->rebuildAfterLoad();
  // Once "paid" is active, the period sheet gets vm_ as its target, so the period picked there is
  // applied to this list's filter.
  TimeFilterPicker::show(this, QStringLiteral("search"), vm_);
}

void IndexScreen::refreshTotal() {
  QLayout* box = totalCard_->layout();
  // The card is emptied and built again on each sync, so it always shows the view model's current
  // period and total.
  clearLayout(box);
  totalCard_->setVisible(showTotal_);
  // After the amount has been tapped, showTotal_ stays false, so every later sync keeps the card
  // hidden.
  if (!showTotal_) return;
  // The period line appears only when a period has been chosen, that is, when displayFrom is not
  // empty.
  if (!vm_->displayFrom.isEmpty()) {
    auto* period =
        new QLabel(QStringLiteral("📅 ") + vm_->displayFrom + QStringLiteral("  ➔  ") + vm_->displayTo, totalCard_);
    period->setObjectName(QStringLiteral("periodLabel"));
    box->addWidget(period);
  }
  auto* caption = new QLabel(translate(QStringLiteral("total_no_vat")), totalCard_);
  caption->setStyleSheet(QStringLiteral("color: #616161;"));
  box->addWidget(caption);
  auto* amount = new QPushButton(formatMoney(vm_->total), totalCard_);
  amount->setObjectName(QStringLiteral("totalAmountButton"));
  amount->setFlat(true);
  amount->setCursor(Qt::PointingHandCursor);
  amount->setStyleSheet(QStringLiteral("QPushButton { text-align: left; color: #212121; font-weight: bold; "
                                       "font-size: 18px; border: none; padding: 0; }"));
  // Hidden for the rest of the visit; the card is emptied once the tap is over.
  connect(amount, &QPushButton::clicked, this, [this] {
    showTotal_ = false;
    // The call is deferred because clearLayout would delete the button while its clicked signal is
    // still being handled.
    QTimer::singleShot(0, this, &IndexScreen::refreshTotal);
  });
  box->addWidget(amount);
}

QDialog* IndexScreen::openQuickAdd() {
  // The dialog deletes itself when closed. open() returns at once, and the result is handled in
  // the add button's slot.
  auto* dialog = new QDialog(this);
  dialog->setObjectName(QStringLiteral("quickAddDialog"));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowTitle(translate(QStringLiteral("create_expense")));
  dialog->setMinimumWidth(360);
  auto* form = new QFormLayout(dialog);
  auto* heading = new QLabel(translate(QStringLiteral("create_expense")), dialog);
  heading->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 16px;"));
  form->addRow(heading);
  // The title starts with the route's "keyword", if one was given.
  auto* title = new QLineEdit(startTitle_, dialog);
  title->setObjectName(QStringLiteral("titleLineEdit"));
  form->addRow(translate(QStringLiteral("title")), title);
  auto* amount = new AmountLineEdit(getDecimalSetting(), dialog);
  amount->setObjectName(QStringLiteral("amountLineEdit"));
  amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  form->addRow(translate(QStringLiteral("amount")), amount);
  auto* buttons = new QDialogButtonBox(dialog);
  QPushButton* cancel = buttons->addButton(translate(QStringLiteral("cancel")), QDialogButtonBox::RejectRole);
  cancel->setObjectName(QStringLiteral("cancelButton"));
  QPushButton* addButton = buttons->addButton(translate(QStringLiteral("add")), QDialogButtonBox::AcceptRole);
  addButton->setObjectName(QStringLiteral("addExpenseButton"));
  form->addRow(buttons);
  connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  // As typed: an empty title stores an empty name and an empty amount 0.
  connect(addButton, &QPushButton::clicked, this, [this, dialog, title, amount] {
    ExpenseModel expense;
    expense.name = title->text();
    expense.quantity = 1;
    // The typed amount is parsed from its display format. It becomes both the unit amount and the
    // total, since the quantity is 1.
    expense.amount = expense.total = AppSettingHelper::unformatNumber(amount->text());
    expense.status = QStringLiteral("paid");
    expense.createdAt = expense.updatedAt = formatNow();
    const NotifyBack result = addVm_->saveData(expense);
    // The dialog closes whatever the result, and the snackbar reports it. The list reloads only
    // when the save succeeded.
    dialog->accept();
    UIHelpers::showSnackBar(this, result);
    if (result.status) {
      list_->rebuildAfterLoad();
      vm_->loadDatas();
    }
  });
  dialog->open();
  return dialog;
}

void IndexScreen::handleMenuAction(BillAction action) {
  switch (action) {
    case BillAction::select:
      return list_->startSelecting();
    case BillAction::selectAll:
      return list_->selectAll();
    case BillAction::deleteSelected:
      // With nothing selected, the delete entry does nothing: no confirmation is asked.
      if (selection_.selectedIds.isEmpty()) return;
      // The delete runs on a later turn, after the menu's handler has returned.
      QTimer::singleShot(0, this, &IndexScreen::deleteSelected);
      return;
    case BillAction::category:
      QTimer::singleShot(0, this, [this] {
        // The push is skipped if the screen has left the navigator by the time the deferred call
        // runs.
        if (Navigator::isMounted(this)) Navigator::of(this)->pushNamed(QStringLiteral("/pos-category"));
      });
      return;
  }
}

void IndexScreen::deleteSelected() {
  // The confirmation shows how many rows are selected. Nothing is deleted unless the user agrees.
  ListRowParts::confirmDelete(this, selection_.selectedIds.size()).then(this, [this](bool agreed) {
    if (!agreed) return;
    // Both local and server ids of the selection are handed over. deleteMultiple neither notifies
    // nor reloads, so the reload happens below.
    const NotifyBack result = vm_->deleteMultiple(selection_.ids());
    UIHelpers::showSnackBar(this, result);
    // A failed delete still empties the selection, and the list stays as it was.
    list_->clearSelection();
    if (result.status) {
      list_->rebuildAfterLoad();
      vm_->loadDatas();
    }
  });
}

}  // namespace expenses
