/*
 * Lays out the dashboard as a left menu, a title bar, a row of tab pills and a card of figures,
 * and keeps the pills and card in step with two sources. The selected pill is whichever key equals
 * sales_->statusLabel. The card shows the sales sums and profit on "revenue", the invoice figures
 * on "bill", and is hidden on other tabs. A changed signal from either source rebuilds both parts
 * from scratch. Period choices come from a bottom sheet: each one updates the screen's month,
 * year, periodKey or type, then pushes the period to the sales list and, for some choices, to the
 * invoice figures.
 */
#include "modules/pos/accountings/views/index_screen.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "config/clock.h"
#include "config/format_helpers.h"
#include "config/settings_cache.h"
#include "config/translations.h"
#include "modules/pos/accountings/viewmodels/accounting_view_model.h"
#include "modules/pos/carts/viewmodels/cart_view_model.h"
#include "modules/pos/layouts/resizable_left_menu.h"
#include "modules/pos/widgets/list_parts.h"
#include "ui/app_bar.h"
#include "ui/bottom_sheet.h"
#include "ui/clear_layout.h"

namespace accountings {
namespace {

// The tab pills in order, with the sales status each one hands over.
struct Tab {
  const char* key;
  const char* status;
};
// Each key serves as the translation key, the object-name prefix and the value compared with
// sales_->statusLabel. "stock" hands over status "all", and every other tab hands over "paid".
constexpr Tab kTabs[] = {{"stock", "all"}, {"vat", "paid"}, {"revenue", "paid"}, {"bill", "paid"}, {"best_seller", "paid"}};

// Scales a pixel size by getFontSizeScale() and rounds it, so 15 at a scale of 1.2 gives "18px".
QString fontPx(double px) { return QString::number(qRound(px * getFontSizeScale())) + QStringLiteral("px"); }

// One figure of a card: its caption above the amount.
QLabel* figure(const QString& key, double amount, const QString& color, double size, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(key + QStringLiteral("Figure"));
  // The raw amount and its colour also sit as properties, so they can be read without parsing the
  // HTML text.
  label->setProperty("amountColor", color);
  label->setProperty("amount", amount);
  // Caption and amount are HTML-escaped because they are inserted into rich text.
  label->setText(QStringLiteral("<span style='color:#616161'>%1</span><br><span style='color:%2; font-weight:bold; "
                                "font-size:%3'>%4</span>")
                     .arg(translate(key).toHtmlEscaped(), color, fontPx(size), formatMoney(amount).toHtmlEscaped()));
  return label;
}

QLabel* periodLine(const QString& from, const QString& to, QWidget* parent) {
  auto* line = new QLabel(QStringLiteral("📅 ") + from + QStringLiteral("  ➔  ") + to, parent);
  line->setObjectName(QStringLiteral("periodLabel"));
  return line;
}

QString pillStyle(bool selected) {
  return selected ? QStringLiteral("QPushButton { background: #1976d2; color: white; font-weight: bold; "
                                   "border-radius: 14px; padding: 6px 14px; }")
                  : QStringLiteral("QPushButton { background: #eeeeee; color: #212121; border-radius: 14px; "
                                   "padding: 6px 14px; }");
}

}  // namespace

IndexScreen::IndexScreen(RouteContext& ctx, std::unique_ptr<InvoiceFigures> invoices, QWidget* parent)
    : QWidget(parent), sales_(ctx.read<CartViewModel>()), invoices_(std::move(invoices)) {
  setObjectName(QStringLiteral("accountingIndexScreen"));
  auto* body = new QHBoxLayout(this);
  body->setContentsMargins(0, 0, 0, 0);
  body->setSpacing(0);
  // Its close button only redraws the dashboard.
  leftMenu_ = new ResizableLeftMenu(50, 100, [this] { rebuild(); }, this);
  body->addWidget(leftMenu_);
  body->addWidget(ListParts::verticalDivider(this));

  auto* column = new QVBoxLayout;
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* appBar = new AppBar(translate(QStringLiteral("analytic")), this);
  appBar->setTitleCentered(true);
  column->addWidget(appBar);
  tabs_ = new QWidget(this);
  tabs_->setObjectName(QStringLiteral("tabPills"));
  auto* tabRow = new QHBoxLayout(tabs_);
  tabRow->setContentsMargins(12, 10, 12, 6);
  tabRow->setSpacing(8);
  column->addWidget(tabs_);
  card_ = new QFrame(this);
  card_->setObjectName(QStringLiteral("figuresCard"));
  card_->setStyleSheet(QStringLiteral("#figuresCard { background: white; border: 1px solid #e0e0e0; border-radius: 8px; }"));
  cardBox_ = new QVBoxLayout(card_);
  cardBox_->setContentsMargins(16, 8, 16, 8);
  cardBox_->setSpacing(8);
  auto* cardRow = new QHBoxLayout;
  cardRow->setContentsMargins(12, 4, 12, 0);
  cardRow->addWidget(card_);
  column->addLayout(cardRow);
  column->addStretch(1);
  body->addLayout(column, 1);

  connect(sales_, &ViewModel::changed, this, &IndexScreen::rebuild);
  connect(sales_, &CartViewModel::sumsChanged, this, &IndexScreen::rebuild);  // the sums follow the page
  // Without invoice figures there is nothing to connect, and the "bill" card then shows zeros.
  if (invoices_) connect(invoices_->notifier(), &ViewModel::changed, this, &IndexScreen::rebuild);
  // The first build uses whatever the view models already hold, before open() has set any period.
  rebuild();
  // open() runs on the next turn of the event loop, after the constructor has returned, so its
  // filter calls act on a fully built screen.
  QTimer::singleShot(0, this, &IndexScreen::open);
}

IndexScreen::~IndexScreen() {
  // An open sheet is closed along with the screen. sheet_ is a QPointer, so a sheet that is
  // already gone reads as null.
  if (sheet_) sheet_->close();
}

// Every period choice takes the time from Clock::nowMs, so they all read one source.
QDateTime IndexScreen::now() const { return QDateTime::fromMSecsSinceEpoch(Clock::nowMs()); }

void IndexScreen::open() {
  loadSettingsCache();
  const QDate today = now().date();
  // The screen opens on this month: the sheet ticks "this_month", and month and year are today's.
  periodKey = QStringLiteral("this_month");
  month = today.month();
  year = today.year();
  // One read of this month's sums: the tab is built hidden at start, and a read of the
  // status alone would sum every sale ever made first.
  sales_->setFilterStatusAndTime(QStringLiteral("revenue"), QStringLiteral("paid"), month, year, QStringLiteral("all"));
  // The invoice figures start on the month the sheet marks, too.
  invoicesTo(month, year, QString());
}

void IndexScreen::invoicesTo(std::optional<int> newMonth, std::optional<int> newYear, const QString& invoiceType) {
  if (invoices_) invoices_->setTimeFilter(newMonth, newYear, invoiceType);
}

void IndexScreen::rebuild() {
  rebuildTabs();
  rebuildCard();
}

void IndexScreen::rebuildTabs() {
  QLayout* row = tabs_->layout();
  // The pills are rebuilt from scratch on every change: the old buttons are cleared and new ones
  // are made with the current selection.
  clearLayout(row);
  for (const Tab& tab : kTabs) {
    const QString key = QLatin1String(tab.key);
    // A pill is selected when its key equals the sales status label. The keys are distinct, so at
    // most one pill matches.
    const bool selected = sales_->statusLabel == key;
    auto* pill = new QPushButton(translate(key) + (selected ? QStringLiteral(" ▾") : QString()), tabs_);
    pill->setObjectName(key + QStringLiteral("TabButton"));
    pill->setProperty("selected", selected);
    pill->setStyleSheet(pillStyle(selected));
    connect(pill, &QPushButton::clicked, this, [this, key] { tapTab(key); });
    row->addWidget(pill);
  }
  // tabs_'s layout is the QHBoxLayout made in the constructor. The trailing stretch keeps the
  // pills packed to the left.
  static_cast<QHBoxLayout*>(row)->addStretch(1);
}

void IndexScreen::rebuildCard() {
  clearLayout(cardBox_);
  const QString tab = sales_->statusLabel;
  const bool revenue = tab == QStringLiteral("revenue");
  const bool bill = tab == QStringLiteral("bill");
  // Only "revenue" and "bill" have a card. On any other tab it is hidden and left empty.
  card_->setVisible(revenue || bill);
  if (!revenue && !bill) return;
  QString from, to;
  // Everything starts at zero, so "bill" without invoice figures shows zeros and no period line.
  double final = 0, total = 0, vat = 0;
  if (revenue) {
    from = sales_->displayFrom;
    to = sales_->displayTo;
    final = sales_->finalTotal;
    total = sales_->total;
    vat = sales_->totalVatAmount;
  } else if (invoices_) {
    // A shown period the invoice list kept from before must not label sums over all dates.
    if (invoices_->holdsPeriod()) {
      from = invoices_->displayFrom();
      to = invoices_->displayTo();
    }
    final = invoices_->finalTotal();
    total = invoices_->total();
    vat = invoices_->totalVatAmount();
  }
  // There is no period line when from is empty, for example for invoice figures over all dates.
  if (!from.isEmpty()) cardBox_->addWidget(periodLine(from, to, card_));
  cardBox_->addWidget(figure(QStringLiteral("final_total"), final, QStringLiteral("#212121"), 24, card_));
  auto* row = new QHBoxLayout;
  row->setSpacing(24);
  row->addWidget(figure(QStringLiteral("total_no_vat"), total, QStringLiteral("#212121"), 15, card_));
  row->addWidget(figure(QStringLiteral("total_vat"), vat, QStringLiteral("#212121"), 15, card_));
  if (revenue) {
    // The sales total before VAT less their cost; VAT does not enter the profit.
    const double profit = sales_->total - sales_->totalCost;
    // With total 100000 and cost 120000 the profit is -20000, drawn red. Zero or more is drawn
    // orange.
    row->addWidget(figure(QStringLiteral("total_profit"), profit,
                          profit >= 0 ? QStringLiteral("#ef6c00") : QStringLiteral("#d32f2f"), 15, card_));
  }
  row->addStretch(1);
  cardBox_->addLayout(row);
}

void IndexScreen::tapTab(const QString& key) {
  // A tap on the already selected pill does not reselect it; it opens the period sheet instead.
  if (sales_->statusLabel == key) {
    openPeriodSheet();
    return;
  }
  for (const Tab& tab : kTabs)
    if (key == QLatin1String(tab.key)) sales_->setFilterStatus(key, QLatin1String(tab.status));
  // Switching to "bill" reloads the invoice figures with their current period and type.
  if (key == QStringLiteral("bill") && invoices_) invoices_->loadDatas();
}

void IndexScreen::chooseRadio(const QString& value) {
  type = value;
  // The radio "all" means no type, so it is passed on as an empty string.
  const QString chosen = value == QStringLiteral("all") ? QString() : value;
  const bool revenue = sales_->statusLabel == QStringLiteral("revenue");
  // The status radio of the revenue tab reaches the sums through the sales status ("all":
  // no status condition); only an invoice radio names an invoice type.
  if (revenue) sales_->setFilterStatus(QStringLiteral("revenue"), value);
  // The sales time filter gets no day, month or year, and the chosen value as its type: "paid" on
  // revenue, an invoice type on bill, empty for "all".
  sales_->setTimeFilter(QString(), std::nullopt, std::nullopt, chosen);
  // Month and year are left out, so the invoice list keeps its own period. Its type is cleared on
  // "revenue" and carries the radio's value on "bill".
  invoicesTo(std::nullopt, std::nullopt, revenue ? QString() : chosen);
}

void IndexScreen::chooseDay(const QString& key) {
  const QDateTime moment = now();
  periodKey = key;
  // Every day choice also resets month and year to the current ones, so afterwards the month chips
  // and year tiles mark today's month and year.
  month = moment.date().month();
  year = moment.date().year();
  // The sheet closes before any filter is set.
  closeSheet();
  if (key == QStringLiteral("today")) {
    sales_->setTimeFilter(moment.date().toString(Qt::ISODate), std::nullopt, std::nullopt);
  } else if (key == QStringLiteral("yesterday")) {
    // Yesterday is taken as the date 24 hours before now.
    sales_->setTimeFilter(moment.addSecs(-24 * 3600).date().toString(Qt::ISODate), std::nullopt, std::nullopt);
  } else if (key == QStringLiteral("this_week")) {
    // Monday to today, as a range of days; the invoice figures stay, as for "today".
    const QDate today = moment.date();
    // On a Wednesday (dayOfWeek 3) the start is 1 - 3 = -2 days away, which is Monday.
    sales_->setTimeFilterDates(today.addDays(1 - today.dayOfWeek()), today);
  } else if (key == QStringLiteral("this_month")) {
    // Only "this_month" and "all" reach the invoice figures. Today, yesterday and this week leave
    // them as they were.
    sales_->setTimeFilter(QString(), month, year);
    invoicesTo(month, year, QString());
  } else if (key == QStringLiteral("all")) {
    sales_->setTimeFilter(QString(), std::nullopt, std::nullopt);
    invoicesTo(std::nullopt, std::nullopt, QString());
  }
}

void IndexScreen::chooseMonth(int newMonth) {
  month = newMonth;
  // A month choice clears periodKey, so no day entry is ticked, and keeps the current year. For
  // example, month 3 is combined with whatever year is set.
  periodKey.clear();
  sales_->setTimeFilter(QString(), month, year);
  invoicesTo(month, year, QString());
  closeSheet();
}

void IndexScreen::chooseYear(int newYear) {
  // Same as chooseMonth, but the year is replaced and the month kept.
  year = newYear;
  periodKey.clear();
  sales_->setTimeFilter(QString(), month, year);
  invoicesTo(month, year, QString());
  closeSheet();
}

void IndexScreen::closeSheet() {
  if (sheet_) sheet_->close();
  // The pointer is cleared even when close() did nothing, so a later closeSheet is a no-op.
  sheet_ = nullptr;
}

QWidget* IndexScreen::openPeriodSheet() {
  // Built without a parent and handed to BottomSheet::show at the end.
  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("periodSheet"));
  content->setMinimumHeight(300);
  auto* box = new QVBoxLayout(content);
  box->setContentsMargins(16, 12, 16, 12);

  // The radio row: invoice types on "bill", sales statuses on "revenue", none elsewhere.
  const QString tab = sales_->statusLabel;
  QList<std::pair<QString, QString>> radios;  // value, label key
  QString caption;
  if (tab == QStringLiteral("bill")) {
    caption = QStringLiteral("type");
    radios = {{"all", "all"}, {"in", "type_in"}, {"out", "type_out"}};
  } else if (tab == QStringLiteral("revenue")) {
    caption = QStringLiteral("status");
    radios = {{"all", "all"}, {"paid", "paid"}};
  }
  if (!radios.isEmpty()) {
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(translate(caption) + QStringLiteral(": "), content));
    auto* group = new QButtonGroup(content);
    for (const auto& [value, label] : radios) {
      auto* radio = new QRadioButton(translate(label), content);
      radio->setObjectName(value + QStringLiteral("Radio"));
      // The radio whose value equals type starts checked; type starts as "all".
      radio->setChecked(type == value);
      group->addButton(radio);
      // The sheet stays open on a radio.
      connect(radio, &QRadioButton::clicked, this, [this, value = value] { chooseRadio(value); });
      row->addWidget(radio);
    }
    row->addStretch(1);
    box->addLayout(row);
  }

  auto* pages = new QTabWidget(content);
  pages->setObjectName(QStringLiteral("periodPages"));
  auto* days = new QListWidget(pages);
  days->setObjectName(QStringLiteral("dayList"));
  for (const char* key : {"today", "yesterday", "this_week", "this_month", "all"}) {
    // The entry matching periodKey gets a tick. After a month or year choice periodKey is empty,
    // so no entry has one.
    auto* item = new QListWidgetItem(translate(QLatin1String(key)) + (periodKey == QLatin1String(key) ? QStringLiteral("  ✓") : QString()), days);
    // The untranslated key travels in Qt::UserRole, because chooseDay compares keys and not
    // display text.
    item->setData(Qt::UserRole, QLatin1String(key));
  }
  connect(days, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { chooseDay(item->data(Qt::UserRole).toString()); });
  pages->addTab(days, translate(QStringLiteral("day")));

  auto* months = new QWidget(pages);
  auto* grid = new QGridLayout(months);
  grid->setSpacing(8);
  for (int m = 1; m <= 12; ++m) {
    auto* chip = new QPushButton(QStringLiteral("T%1").arg(m), months);
    chip->setObjectName(QStringLiteral("monthChip%1").arg(m));
    // Only the chip for the screen's month is highlighted.
    chip->setStyleSheet(m == month ? QStringLiteral("QPushButton { background: #1976d2; color: white; border-radius: 12px; padding: 6px; }")
                                   : QStringLiteral("QPushButton { background: #eeeeee; color: black; border-radius: 12px; padding: 6px; }"));
    connect(chip, &QPushButton::clicked, this, [this, m] { chooseMonth(m); });
    // Months fill three rows of four: month 7 goes to row (7-1)/4 = 1, column (7-1)%4 = 2.
    grid->addWidget(chip, (m - 1) / 4, (m - 1) % 4);
  }
  pages->addTab(months, translate(QStringLiteral("month")));

  auto* years = new QWidget(pages);
  auto* yearBox = new QVBoxLayout(years);
  const int thisYear = now().date().year();
  // Only this year and last year are offered. A tile is checked only when the screen's year is one
  // of them.
  for (int y : {thisYear, thisYear - 1}) {
    auto* tile = new QRadioButton(QStringLiteral("Năm %1").arg(y), years);
    tile->setObjectName(QStringLiteral("yearTile%1").arg(y));
    tile->setChecked(y == year);
    connect(tile, &QRadioButton::clicked, this, [this, y] { chooseYear(y); });
    yearBox->addWidget(tile);
  }
  yearBox->addStretch(1);
  pages->addTab(years, translate(QStringLiteral("year")));
  box->addWidget(pages, 1);

  // sheet_ keeps the shown sheet so that closeSheet and the destructor can close it.
  sheet_ = BottomSheet::show(this, content);
  return content;
}

}  // namespace accountings
