/*
 * Shows the inventory movement history as a paged list of expandable cards under day headings.
 * Around it are movement-type buttons, a period bottom sheet, a search box that hands off to the
 * product list, and a menu entry that starts multi-selection. Each filter change first calls the
 * list's rebuildAfterLoad, then a LogViewModel setter. The view model's changed signal reaches
 * sync, which restyles the buttons and passes page, loading and hasMore to the list. The period
 * choices live on this screen and are read each time the sheet is built, so it reopens showing the
 * last choice.
 */
#include "modules/pos/stocks/views/index_log_screen.h"

#include <QComboBox>
#include <QDebug>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/format_helpers.h"
#include "config/settings_cache.h"
#include "config/translations.h"
#include "modules/pos/layouts/resizable_left_menu.h"
#include "modules/pos/stocks/viewmodels/log_view_model.h"
#include "modules/pos/stocks/views/stock_row_body.h"
#include "modules/pos/widgets/bill_action_menu.h"
#include "modules/pos/widgets/cloud_icon.h"
#include "modules/pos/widgets/elided_label.h"
#include "modules/pos/widgets/expandable_card.h"
#include "modules/pos/widgets/list_parts.h"
#include "modules/pos/widgets/list_row_parts.h"
#include "modules/pos/widgets/paged_card_list.h"
#include "ui/app_bar.h"
#include "ui/app_icons.h"
#include "ui/bottom_sheet.h"
#include "ui/navigator.h"
#include "ui/ui_helpers.h"

namespace {

const QColor kBlue(0x21, 0x96, 0xf3);
const QColor kGreen(0x4c, 0xaf, 0x50);
const QColor kDark(0x42, 0x42, 0x42);

struct StatusEntry {
  const char* labelKey;
  const char* type;
};
// Each entry pairs a translation key for the button label with the type string that is sent to the
// view model and forms the button's object name "statusButton_" + type.
constexpr StatusEntry kStatuses[] = {{"import", "in"}, {"sell", "out"}, {"returned", "returned"}};
// Keys of the Day tab entries. The same strings are stored in periodKey_ and compared in
// chooseDay, where any key besides the first four clears the time filter.
constexpr const char* kDayKeys[] = {"today", "yesterday", "this_week", "this_month", "all"};


// Zero-padded year, month and day joined by dashes, the form setTimeFilter receives for a single
// day.
QString dayText(const QDate& date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

// The heading of a row's calendar day.
QString headingOf(const InventoryLogModel& row) {
  // Every row without a creation time gets the same fixed heading, so adjacent rows of that kind
  // form one group.
  return row.createdAt.isEmpty() ? QStringLiteral("Ngày lỗi") : formatDate(row.createdAt);
}

}  // namespace

IndexLogScreen::IndexLogScreen(RouteContext& ctx, QWidget* parent) : QWidget(parent), vm_(ctx.read<LogViewModel>()) {
  setObjectName(QStringLiteral("inventoryLogScreen"));
  // This runs before any widget exists, so the year and month fields hold the current period
  // before the sheet is first built.
  resetPeriod();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  appBar_ = new AppBar(translate(QStringLiteral("inventory_log")), this);
  // The menu has a single entry; handleMenuAction turns it into selection mode on the list.
  menu_ = BillActionMenu::create<BillAction>({{BillAction::deleteAll, QStringLiteral("delete_all"), AppIcon::CheckBox}},
                                             [this](BillAction action) { handleMenuAction(action); }, appBar_);
  appBar_->addAction(menu_);
  column->addWidget(appBar_);

  auto* body = new QHBoxLayout;
  body->setSpacing(0);
  auto* divider = ListParts::verticalDivider(this);
  // Closed once, the bar stays closed for the visit.
  leftMenu_ = new ResizableLeftMenu(50, 100, [this, divider] {
    // The divider is hidden together with the menu, so no stray line is left at the left edge.
    leftMenu_->hide();
    divider->hide();
  }, this);
  body->addWidget(leftMenu_);
  body->addWidget(divider);
  auto* main = new QVBoxLayout;
  main->setSpacing(0);

  auto* barScroll = new QScrollArea(this);
  barScroll->setFrameShape(QFrame::NoFrame);
  barScroll->setWidgetResizable(true);
  barScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // With a fixed height and no vertical bar, the bar only scrolls sideways when the buttons do not
  // fit.
  barScroll->setFixedHeight(58);
  auto* bar = new QWidget(barScroll);
  auto* barRow = new QHBoxLayout(bar);
  barRow->setContentsMargins(12, 8, 12, 6);
  barRow->setSpacing(8);
  openSearch_ = ListRowParts::iconButton(AppIcon::Search, kDark, QStringLiteral("search"), "openSearchButton", bar);
  openSearch_->setStyleSheet(QStringLiteral("QToolButton { background: #eeeeee; border-radius: 6px; padding: 5px; }"));
  // This is deferred to the next event-loop turn, so the button is hidden only after its own
  // clicked handler has returned.
  connect(openSearch_, &QToolButton::clicked, this, [this] { QTimer::singleShot(0, this, [this] { setSearching(true); }); });
  barRow->addWidget(openSearch_);

  searchBox_ = new QFrame(bar);
  searchBox_->setObjectName(QStringLiteral("searchBox"));
  searchBox_->setStyleSheet(QStringLiteral("#searchBox { background: #f5f5f5; border: 1px solid #e0e0e0; border-radius: 6px; }"));
  auto* searchRow = new QHBoxLayout(searchBox_);
  searchRow->setContentsMargins(6, 0, 2, 0);
  searchRow->setSpacing(2);
  auto* magnifier = new QLabel(searchBox_);
  magnifier->setPixmap(AppIcons::pixmap(AppIcon::Search, kDark, 18));
  searchRow->addWidget(magnifier);
  search_ = new QLineEdit(searchBox_);
  search_->setObjectName(QStringLiteral("searchLineEdit"));
  search_->setPlaceholderText(translate(QStringLiteral("search")));
  search_->setFrame(false);
  search_->setStyleSheet(QStringLiteral("background: transparent;"));
  searchRow->addWidget(search_, 1);
  auto* closeSearch = ListRowParts::iconButton(AppIcon::Close, kDark, QStringLiteral("close"), "closeSearchButton", searchBox_);
  connect(closeSearch, &QToolButton::clicked, this, [this] {
    search_->clear();
    // The text is cleared at once, and the box collapses on the next turn, after this handler
    // returns.
    QTimer::singleShot(0, this, [this] { setSearching(false); });
  });
  searchRow->addWidget(closeSearch);
  // The box stays hidden until setSearching(true) shows it and animates its width.
  searchBox_->hide();
  barRow->addWidget(searchBox_);
  connect(search_, &QLineEdit::returnPressed, this, &IndexLogScreen::submitSearch);

  for (const StatusEntry& status : kStatuses) {
    auto* button = new QToolButton(bar);
    const QString type = QString::fromLatin1(status.type);
    button->setObjectName(QStringLiteral("statusButton_") + type);
    button->setText(translate(QString::fromLatin1(status.labelKey)));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The drop-down arrow stands after the label.
    button->setLayoutDirection(Qt::RightToLeft);
    button->setCursor(Qt::PointingHandCursor);
    connect(button, &QToolButton::clicked, this, [this, type] { tapStatus(type); });
    statusButtons_ << button;
    barRow->addWidget(button);
  }
  barRow->addStretch();
  barScroll->setWidget(bar);
  main->addWidget(barScroll);

  list_ = new PagedCardList(this);
  list_->setObjectName(QStringLiteral("inventoryLogList"));
  // More rows are offered only while the view model reports more and no load is running, so
  // reaching the end again cannot start a second load.
  list_->canLoadMore = [this] { return vm_->hasMore && !vm_->isLoading(); };
  list_->onLoadMore = [this] { vm_->loadMore(); };
  PagedCardList::Rows rows;
  rows.count = [this] { return int(vm_->items.size()); };
  // A row without an id keys as 0.
  rows.key = [this](int i) { return vm_->items.at(i).id.value_or(0); };
  rows.build = [this](int i) { return buildCard(i); };
  // The list reads and writes the open state through a pointer into the row model, so it is kept
  // on vm_->items and not on the card widget.
  rows.expanded = [this](int i) { return &vm_->items[i].isExpanded; };
  rows.headingBefore = [this](int i) -> QWidget* {
    // A heading above the first row of each day.
    const QString heading = headingOf(vm_->items[i]);
    // A heading is made only when this row's heading differs from the previous row's. For example,
    // rows from days 3, 3 and 2 get headings before rows 0 and 2 only.
    if (i > 0 && heading == headingOf(vm_->items[i - 1])) return nullptr;
    auto* label = new QLabel(heading);
    label->setObjectName(QStringLiteral("dateHeading"));
    ListRowParts::setTextColor(label, QColor(0x15, 0x65, 0xc0), true);
    label->setContentsMargins(0, 6, 0, 0);
    return label;
  };
  list_->setRows(std::move(rows));
  // The history's rows are selected by their local id alone.
  list_->setSelection(&selection_, [this](int i) { return ListSelection::Ids{vm_->items.at(i).id, std::nullopt}; });
  main->addWidget(list_, 1);
  body->addLayout(main, 1);
  column->addLayout(body, 1);

  connect(vm_, &ViewModel::changed, this, &IndexLogScreen::sync);
  syncStatusButtons();
  // The settings first: they decide how a card looks, so the first page is built once. The
  // page is read in a turn of its own, after the empty screen has been drawn.
  QTimer::singleShot(0, this, [this] {
    initSettings();
    QTimer::singleShot(0, this, [this] { loadDatas(); });
  });
}

void IndexLogScreen::setClock(Clock clock) {
  clock_ = std::move(clock);
  // Recomputes the default year and month from the new clock, so later sheets and period choices
  // use it.
  resetPeriod();
}

void IndexLogScreen::resetPeriod() {
  const QDate today = now().date();
  filterYear_ = today.year();
  // The filter month and both ends of the month range start at the current month. In July, for
  // example, the Month tab shows July to July.
  filterMonth_ = fromMonth_ = toMonth_ = today.month();
}

void IndexLogScreen::initSettings() {
  loadSettingsCache();
  isOnline_ = getBoolSetting(QStringLiteral("is_online"));
  // Rebuilds any cards already built, because isOnline_ decides whether a card shows the cloud
  // icon.
  list_->rebuild();
}

const QList<ExpandableCard*>& IndexLogScreen::cards() const { return list_->cards(); }

QList<QLabel*> IndexLogScreen::headings() const {
  QList<QLabel*> labels;
  for (QWidget* heading : list_->headings()) labels << static_cast<QLabel*>(heading);
  return labels;
}

void IndexLogScreen::loadDatas(std::optional<qint64> productId, std::optional<qint64> variantId) {
  // Every load started from this screen is preceded by this call on the list, as in each filter
  // handler below.
  list_->rebuildAfterLoad();
  // This is called without ids at start-up and when an edited route returns, and with a row's
  // product and variant ids from its history button.
  vm_->loadData(productId, variantId);
}

// ---- Status buttons and the period sheet ----

QToolButton* IndexLogScreen::statusButton(const QString& type) const {
  // Buttons are found by object name; a type that is not in kStatuses gives null.
  for (QToolButton* button : statusButtons_)
    if (button->objectName() == QStringLiteral("statusButton_") + type) return button;
  return nullptr;
}

void IndexLogScreen::tapStatus(const QString& type) {
  // A tap on the type already selected opens the period sheet instead of reloading.
  if (vm_->type && *vm_->type == type) {
    qDebug().noquote() << "_showTimeFilterPicker";
    showPeriodSheet();
    return;
  }
  qDebug().noquote() << "_statusButton Type " + type + " and Tabs = " + type;
  list_->rebuildAfterLoad();
  // Any other type reloads the list under that type.
  vm_->setFilterType(type);
}

void IndexLogScreen::syncStatusButtons() {
  // Every load notifies twice; a style sheet set again restyles the buttons for nothing.
  if (styledType_ && *styledType_ == vm_->type) return;
  // The type is stored before restyling, so the next notification with the same type returns
  // early.
  styledType_ = vm_->type;
  for (QToolButton* button : statusButtons_) {
    const bool selected = vm_->type && button->objectName() == QStringLiteral("statusButton_") + *vm_->type;
    button->setProperty("selected", selected);
    button->setIcon(selected ? AppIcons::icon(AppIcon::ChevronDown, Qt::white) : QIcon());
    button->setStyleSheet(selected ? QStringLiteral("QToolButton { background: #2196f3; color: white; font-weight: bold;"
                                                    " border-radius: 16px; padding: 6px 14px; }")
                                   : QStringLiteral("QToolButton { background: #eeeeee; color: #212121;"
                                                    " border-radius: 16px; padding: 6px 14px; }"));
    if (selected) {
      // Each restyle creates a new effect for the selected button; setGraphicsEffect deletes any
      // effect it replaces, and passing null removes it from the others.
      auto* shadow = new QGraphicsDropShadowEffect(button);
      shadow->setBlurRadius(10);
      shadow->setOffset(0, 2);
      shadow->setColor(QColor(0, 0, 0, 60));
      button->setGraphicsEffect(shadow);
    } else {
      button->setGraphicsEffect(nullptr);
    }
  }
}

BottomSheet* IndexLogScreen::showPeriodSheet() {
  // Any open sheet is closed first, so sheet_ tracks at most one.
  closeSheet();
  sheet_ = BottomSheet::show(this, buildSheet());
  return sheet_;
}

void IndexLogScreen::closeSheet() {
  if (sheet_) sheet_->close();
}

QWidget* IndexLogScreen::buildSheet() {
  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("periodSheet"));
  // The sheet has the fixed height kSheetHeight, whatever tab is shown.
  content->setFixedHeight(kSheetHeight);
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(16, 8, 16, 12);
  auto* handle = new QFrame(content);
  handle->setFixedSize(40, 5);
  handle->setStyleSheet(QStringLiteral("background: #bdbdbd; border-radius: 2px;"));
  column->addWidget(handle, 0, Qt::AlignHCenter);

  auto* tabs = new QTabWidget(content);
  tabs->setObjectName(QStringLiteral("periodTabs"));
  tabs->setStyleSheet(QStringLiteral("QTabBar::tab { color: #9e9e9e; padding: 8px 24px; }"
                                     "QTabBar::tab:selected { color: #2196f3; border-bottom: 2px solid #2196f3; }"));
  // Day tab.
  auto* days = new QWidget(tabs);
  auto* dayColumn = new QVBoxLayout(days);
  for (const char* key : kDayKeys) {
    auto* entry = new QPushButton(translate(QString::fromLatin1(key)), days);
    entry->setObjectName(QStringLiteral("day_") + QString::fromLatin1(key));
    entry->setFlat(true);
    entry->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 6px; }"));
    // The entry that matches periodKey_ gets a check icon at its right end and right-aligned text;
    // the others stay plain.
    if (periodKey_ == QLatin1String(key)) {
      entry->setIcon(AppIcons::icon(AppIcon::CheckCircle, kBlue));
      entry->setLayoutDirection(Qt::RightToLeft);  // the check mark at the end
      entry->setStyleSheet(QStringLiteral("QPushButton { text-align: right; padding: 6px; }"));
    }
    connect(entry, &QPushButton::clicked, this, [this, key] { chooseDay(QString::fromLatin1(key)); });
    dayColumn->addWidget(entry);
  }
  dayColumn->addStretch();
  tabs->addTab(days, translate(QStringLiteral("day")));

  // Month tab.
  const int currentYear = now().date().year();
  auto* months = new QWidget(tabs);
  auto* monthColumn = new QVBoxLayout(months);
  auto* years = new QComboBox(months);
  years->setObjectName(QStringLiteral("yearComboBox"));
  // Offers ten years, newest first: for a current year Y, from Y down to Y-9.
  for (int year = currentYear; year > currentYear - 10; --year) years->addItem(QString::number(year), year);
  // When filterYear_ is outside those ten years, findData gives -1 and no item is current.
  years->setCurrentIndex(years->findData(filterYear_));
  // This only stores the year; nothing reloads until Apply is pressed.
  connect(years, &QComboBox::activated, this, [this, years](int index) { chooseYearInList(years->itemData(index).toInt()); });
  monthColumn->addWidget(years);
  auto* range = new QHBoxLayout;
  const auto monthBox = [months](const char* name, int selected) {
    auto* box = new QComboBox(months);
    box->setObjectName(QLatin1String(name));
    for (int m = 1; m <= 12; ++m) box->addItem(QStringLiteral("Tháng ") + QString::number(m), m);
    // Month m is stored at index m-1, so indexes 0 to 11 hold months 1 to 12.
    box->setCurrentIndex(selected - 1);
    return box;
  };
  auto* from = monthBox("fromMonthComboBox", fromMonth_);
  auto* to = monthBox("toMonthComboBox", toMonth_);
  // Choosing a From month may push toMonth_ forward. The To box is then moved to match with its
  // signals blocked. For example, with To at March, choosing May in From makes both May.
  connect(from, &QComboBox::activated, this, [this, to](int index) {
    chooseFromMonth(index + 1);
    const QSignalBlocker block(to);
    to->setCurrentIndex(toMonth_ - 1);
  });
  // The To box stores its month directly, without comparing it to the From month.
  connect(to, &QComboBox::activated, this, [this](int index) { chooseToMonth(index + 1); });
  range->addWidget(new QLabel(QStringLiteral("Từ tháng"), months));
  range->addWidget(from, 1);
  range->addSpacing(12);
  range->addWidget(new QLabel(QStringLiteral("Đến tháng"), months));
  range->addWidget(to, 1);
  monthColumn->addLayout(range);
  auto* apply = new QPushButton(AppIcons::icon(AppIcon::Filter, Qt::white), QStringLiteral("Áp dụng"), months);
  apply->setObjectName(QStringLiteral("applyButton"));
  apply->setMinimumHeight(40);
  apply->setStyleSheet(QStringLiteral("QPushButton { background: #2196f3; color: white; border-radius: 6px; font-weight: bold; }"));
  // The Apply button reloads using the month range and the year from the combo box.
  connect(apply, &QPushButton::clicked, this, &IndexLogScreen::applyMonths);
  monthColumn->addWidget(apply);
  monthColumn->addStretch();
  tabs->addTab(months, translate(QStringLiteral("month")));

  // Year tab.
  auto* yearsTab = new QWidget(tabs);
  auto* yearColumn = new QVBoxLayout(yearsTab);
  // The Year tab offers only the current and the previous year.
  for (int year : {currentYear, currentYear - 1}) {
    auto* radio = new QRadioButton(QStringLiteral("Năm ") + QString::number(year), yearsTab);
    radio->setObjectName(QStringLiteral("yearRadio_") + QString::number(year));
    // Neither radio is checked when filterYear_ holds an older year picked in the Month tab.
    radio->setChecked(year == filterYear_);
    // Unlike the Month tab's year box, a radio reloads at once.
    connect(radio, &QRadioButton::clicked, this, [this, year] { chooseYear(year); });
    yearColumn->addWidget(radio);
  }
  yearColumn->addStretch();
  tabs->addTab(yearsTab, translate(QStringLiteral("year")));
  column->addWidget(tabs, 1);
  return content;
}

void IndexLogScreen::chooseDay(const QString& key) {
  const QDateTime current = now();
  const QDate today = current.date();
  periodKey_ = key;
  // Any day choice resets the month and year fields to today's, so the Month and Year tabs next
  // open on the current period.
  filterMonth_ = today.month();
  filterYear_ = today.year();
  closeSheet();
  list_->rebuildAfterLoad();
  if (key == QLatin1String("today")) {
    vm_->setTimeFilter(dayText(today), std::nullopt, std::nullopt);
  } else if (key == QLatin1String("yesterday")) {
    // Yesterday is taken as 24 hours before the current time, then reduced to its date.
    vm_->setTimeFilter(dayText(current.addSecs(-24 * 3600).date()), std::nullopt, std::nullopt);
  } else if (key == QLatin1String("this_week")) {
    // dayOfWeek runs from 1 for Monday to 7 for Sunday, so 1 - dayOfWeek steps back to Monday. A
    // Thursday (4), for example, goes back 3 days.
    vm_->setTimeFilterDates(today.addDays(1 - today.dayOfWeek()), today);  // Monday to today
  } else if (key == QLatin1String("this_month")) {
    // This month filters by the current month and year, with no single day.
    vm_->setTimeFilter(std::nullopt, today.month(), today.year());
  } else {
    // "all", like any other key, removes the time filter entirely.
    vm_->setTimeFilter(std::nullopt, std::nullopt, std::nullopt);
  }
}

void IndexLogScreen::chooseYearInList(int year) { filterYear_ = year; }

void IndexLogScreen::chooseFromMonth(int month) {
  fromMonth_ = month;
  // The range end moves up with its start. From 5 with To 3 becomes 5 to 5; with To 8 it stays 5
  // to 8.
  if (toMonth_ < month) toMonth_ = month;
}

void IndexLogScreen::chooseToMonth(int month) { toMonth_ = month; }

void IndexLogScreen::applyMonths() {
  closeSheet();
  list_->rebuildAfterLoad();
  // The currently selected movement type is passed along with the range and the year.
  vm_->setTimeFilterRange(fromMonth_, toMonth_, vm_->type, filterYear_);
}

void IndexLogScreen::chooseYear(int year) {
  filterYear_ = year;
  // Clearing periodKey_ removes the check mark from every Day entry the next time the sheet is
  // built.
  periodKey_.clear();
  closeSheet();
  list_->rebuildAfterLoad();
  // The whole year: no month.
  vm_->setTimeFilter(std::nullopt, std::nullopt, year);
}

// ---- Menu and search ----

void IndexLogScreen::handleMenuAction(BillAction action) {
  switch (action) {
    case BillAction::deleteAll:
      // The only action turns on selection mode on the list.
      list_->startSelecting();
      return;
  }
}

void IndexLogScreen::setSearching(bool searching) {
  // A repeated request for the current state is ignored, so the grow animation does not restart.
  if (searching == isSearching_) return;
  isSearching_ = searching;
  openSearch_->setVisible(!searching);
  for (QToolButton* button : statusButtons_) button->setVisible(!searching);
  if (!searching) {
    searchBox_->hide();
    return;
  }
  // Both width bounds are set to zero before the box is shown, so it appears collapsed and then
  // grows from there.
  searchBox_->setMinimumWidth(0);
  searchBox_->setMaximumWidth(0);
  searchBox_->show();
  auto* grow = new QPropertyAnimation(searchBox_, "maximumWidth", searchBox_);
  grow->setDuration(kSearchGrowMs);
  grow->setStartValue(0);
  grow->setEndValue(kSearchWidth);
  // After growing, the width is fixed at kSearchWidth, so the layout can neither shrink nor
  // stretch the box.
  connect(grow, &QPropertyAnimation::finished, searchBox_, [this] { searchBox_->setFixedWidth(kSearchWidth); });
  // DeleteWhenStopped frees the animation once it finishes.
  grow->start(QAbstractAnimation::DeleteWhenStopped);
  // Focus goes to the field straight away, so typing can start while the box is still growing.
  search_->setFocus();
}

void IndexLogScreen::submitSearch() {
  const QString keyword = search_->text().trimmed();
  // Blank or whitespace-only text opens nothing.
  if (keyword.isEmpty()) return;
  // The product list filters by the text; the history itself is not filtered.
  Navigator::of(this)->pushNamed(QStringLiteral("/pos-product"), {{QStringLiteral("keyword"), keyword}});
}

// ---- The list ----

void IndexLogScreen::sync() {
  syncStatusButtons();
  // This runs on every changed signal of the view model and hands the list its page, loading state
  // and hasMore.
  list_->sync(vm_->page, vm_->isLoading(), vm_->hasMore);
}

ExpandableCard* IndexLogScreen::buildCard(int index) {
  const InventoryLogModel& row = vm_->items[index];
  const qint64 productId = row.productId;
  const qint64 variantId = row.variantId;

  auto* head = new QWidget;
  auto* headRow = new QHBoxLayout(head);
  headRow->setContentsMargins(0, 0, 0, 0);
  headRow->setSpacing(4);
  // The leading mark appears only in selection mode, and a tap on it toggles this row through the
  // list.
  if (selection_.isSelectionMode)
    headRow->addWidget(ListRowParts::leadingMark(true, selection_.isSelected(row.id), 0, head, [this, index] { toggleSelection(index); }));
  // A missing product name shows as "N/A", followed by the variant name.
  const QString productName = row.productName.isEmpty() ? QStringLiteral("N/A") : row.productName;
  auto* name = new ElidedLabel(productName + QLatin1Char(' ') + row.variantName, head);
  name->setObjectName(QStringLiteral("nameLabel"));
  ListRowParts::setTextColor(name, Qt::black);
  headRow->addWidget(name, 1);
  auto* quantity = new QLabel(QStringLiteral(" %1").arg(row.quantity), head);
  quantity->setObjectName(QStringLiteral("quantityLabel"));
  ListRowParts::setTextColor(quantity, kBlue, true);
  headRow->addWidget(quantity);
  headRow->addSpacing(6);
  // The cloud icon appears only when the online setting is on. A synced value of 1 marks the row
  // as synced, and an absent value counts as 0.
  if (isOnline_) headRow->addWidget(new CloudIcon(row.synced.value_or(0) == 1, head));
  // The icon and its colour are chosen from the row's type; the type is also kept as a property on
  // the label.
  const StatusInfo status = UIHelpers::getStatusInfo(row.type);
  auto* typeIcon = new QLabel(head);
  typeIcon->setObjectName(QStringLiteral("typeIcon"));
  typeIcon->setProperty("type", row.type);
  typeIcon->setPixmap(AppIcons::pixmap(status.icon, status.color, 18));
  headRow->addWidget(typeIcon);

  // Built when the card first opens: a page of closed cards costs only their head lines.
  auto makeBody = [this, productId, variantId]() -> QWidget* {
    // The history button reloads the whole list with this row's product and variant ids.
    const auto history = [this, productId, variantId](QWidget* body) {
      auto* button = ListRowParts::iconButton(AppIcon::Clock, kGreen, QStringLiteral("history"), "historyButton", body);
      connect(button, &QToolButton::clicked, this, [this, productId, variantId] { loadDatas(productId, variantId); });
      return button;
    };
    // Routes opened from the body go through openForResult, so a return from them reloads the
    // list.
    return stocks::stockRowBody(productId, history, [this](const QString& route, const QVariantMap& arguments) {
      openForResult(route, arguments);
    });
  };
  return new ExpandableCard(head, makeBody);
}

// Selection state is kept by the list, which redraws the row.
void IndexLogScreen::toggleSelection(int index) { list_->toggle(index); }

void IndexLogScreen::openForResult(const QString& route, const QVariantMap& arguments) {
  // The pushed route's result goes to ListParts::onEditResult, with a callback that reloads the
  // history without ids.
  ListParts::onEditResult(this, Navigator::of(this)->pushNamed(route, arguments), [this] { loadDatas(); });
}
