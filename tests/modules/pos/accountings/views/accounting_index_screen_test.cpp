#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "config/format_helpers.h"
#include "config/period_condition.h"
#include "config/sql.h"
#include "modules/pos/accountings/accounting_routes.h"
#include "modules/pos/accountings/viewmodels/accounting_view_model.h"
#include "modules/pos/accountings/views/index_screen.h"
#include "modules/pos/carts/viewmodels/cart_view_model.h"
#include "support/test_env.h"
#include "support/test_registry.h"
#include "ui/navigator.h"

using accountings::IndexScreen;

namespace {

// The invoice list as the dashboard sees it: records what it was asked and answers fixed
// sums, so a test can tell which choices reached the invoice side.
class RecordingInvoices : public ViewModel, public InvoiceFigures {
 public:
  std::optional<int> month, year;
  QString type;
  int calls = 0;
  double sum = 0;

  ViewModel* notifier() const override { return const_cast<RecordingInvoices*>(this); }
  void loadDatas() override { safeNotify(); }
  void setTimeFilter(std::optional<int> m, std::optional<int> y, const QString& t) override {
    month = m;
    year = y;
    type = t;
    ++calls;
    safeNotify();
  }
  QString displayFrom() const override { return shownPeriodOf(QString(), month, year).from; }
  QString displayTo() const override { return shownPeriodOf(QString(), month, year).to; }
  bool holdsPeriod() const override { return month && year; }
  double total() const override { return sum; }
  double totalVatAmount() const override { return 0; }
  double finalTotal() const override { return sum; }
};

}  // namespace

// The dashboard on a real sales database.
class AccountingIndexScreenTest : public QObject {
  Q_OBJECT

  static void addSale(const QString& status, double total, double cost, const QDateTime& at) {
    Sql::insert("pos_carts", {{"user_id", 1}, {"quantity", 1}, {"status", status}, {"total", total},
                              {"total_cost", cost}, {"vat_amount", total / 10}, {"final_total", total * 1.1},
                              {"created_at", formatDateTimeSave(at)}});
  }
  static IndexScreen* open(Navigator& nav, const QString& route = "/pos-accounting") {
    nav.resize(1100, 700);
    nav.show();
    nav.pushNamed(route);
    auto* screen = qobject_cast<IndexScreen*>(nav.topPage()->screen());
    QTest::qWaitFor([screen] { return screen->periodKey == QStringLiteral("this_month"); });
    return screen;
  }
  static QString periodLine(IndexScreen* screen) {
    auto* line = screen->card()->findChild<QLabel*>("periodLabel");
    return line && line->isVisible() ? line->text() : QString();
  }
  static QString figureColor(IndexScreen* screen, const QString& key) {
    return screen->card()->findChild<QLabel*>(key + "Figure")->property("amountColor").toString();
  }

 private Q_SLOTS:
  void opensOnThisMonthsPaidSales() {
    TestEnv env;
    const QDateTime now = QDateTime::currentDateTime();
    addSale("paid", 100, 60, now);
    addSale("paid", 50, 20, now);
    addSale("draft", 1000, 0, now);
    addSale("paid", 7000, 0, now.addYears(-1));
    Navigator nav(AccountingRoutes::routes());
    IndexScreen* screen = open(nav);
    QCOMPARE(screen->sales()->statusLabel, QStringLiteral("revenue"));
    QVERIFY(screen->findChild<QPushButton*>("revenueTabButton")->property("selected").toBool());
    const QDate first(now.date().year(), now.date().month(), 1);
    QTRY_COMPARE(periodLine(screen), QStringLiteral("📅 ") + formatDate(first) + QStringLiteral("  ➔  ") +
                                         formatDate(first.addDays(first.daysInMonth() - 1)));
    QCOMPARE(screen->sales()->total, 150.0);
    QVERIFY(screen->card()->findChild<QLabel*>("total_profitFigure")->text().contains(formatMoney(70)));
    QCOMPARE(figureColor(screen, "total_profit"), QStringLiteral("#ef6c00"));

    // "all" removes the calendar line and sums every paid sale.
    screen->chooseDay("all");
    QTRY_VERIFY(periodLine(screen).isEmpty());
    QCOMPARE(screen->sales()->total, 7150.0);

    // Tabs without a card; a tap selects, a tap on the selected tab opens the sheet.
    screen->findChild<QPushButton*>("stockTabButton")->click();
    QTRY_VERIFY(!screen->card()->isVisible());
    screen->findChild<QPushButton*>("stockTabButton")->click();
    QTRY_VERIFY(nav.findChild<QWidget*>("periodSheet"));
    QVERIFY(!nav.findChild<QWidget*>("periodSheet")->findChild<QRadioButton*>("allRadio"));
  }

  void negativeProfitIsRed() {
    TestEnv env;
    addSale("paid", 100, 120, QDateTime::currentDateTime());
    Navigator nav(AccountingRoutes::routes());
    IndexScreen* screen = open(nav);
    QTRY_COMPARE(figureColor(screen, "total_profit"), QStringLiteral("#d32f2f"));
    QVERIFY(screen->card()->findChild<QLabel*>("total_profitFigure")->text().contains(formatMoney(-20)));
  }

  void invoiceSideFollowsOnlyItsChoices() {
    TestEnv env;
    RecordingInvoices* invoices = nullptr;
    RouteTable routes{{"/dash", [&invoices](RouteContext& ctx) -> QWidget* {
                         ctx.provide<CartViewModel>();
                         auto owned = std::make_unique<RecordingInvoices>();
                         invoices = owned.get();
                         return new IndexScreen(ctx, std::move(owned));
                       }}};
    Navigator nav(routes);
    IndexScreen* screen = open(nav, "/dash");
    const QDate today = QDate::currentDate();
    // At opening the invoice figures start on this month, as the sheet marks it.
    QCOMPARE(invoices->month, today.month());
    QCOMPARE(invoices->year, today.year());
    invoices->sum = 500;
    screen->tapTab("bill");
    QTRY_VERIFY(screen->card()->findChild<QLabel*>("final_totalFigure")->text().contains(formatMoney(500)));
    const QString monthLine = periodLine(screen);
    QVERIFY(!monthLine.isEmpty());
    QVERIFY(!screen->card()->findChild<QLabel*>("total_profitFigure"));

    // "today" reaches the sales only: the invoice card keeps its figures and line.
    const int before = invoices->calls;
    screen->chooseDay("today");
    QCOMPARE(invoices->calls, before);
    QCOMPARE(periodLine(screen), monthLine);
    QCOMPARE(screen->sales()->displayFrom, formatDate(today));

    // The radio "in": invoices of type "in" over all dates, no calendar line.
    QWidget* sheet = screen->openPeriodSheet();
    sheet->findChild<QRadioButton*>("inRadio")->click();
    QCOMPARE(invoices->type, QStringLiteral("in"));
    QVERIFY(!invoices->month && !invoices->year);
    QTRY_VERIFY(periodLine(screen).isEmpty());
    QCOMPARE(screen->type, QStringLiteral("in"));
    // A later "this_month" sums both types again while the radio stays marked.
    screen->chooseDay("this_month");
    QCOMPARE(invoices->type, QString());
    QCOMPARE(screen->type, QStringLiteral("in"));
    QTRY_COMPARE(periodLine(screen), monthLine);

    // A month of last year reaches both sides.
    screen->chooseYear(today.year() - 1);
    screen->chooseMonth(3);
    QCOMPARE(invoices->month, 3);
    QCOMPARE(invoices->year, today.year() - 1);
    QCOMPARE(screen->sales()->month, 3);
    QCOMPARE(screen->sales()->year, today.year() - 1);
  }

  void statusRadioReachesTheSalesSums() {
    TestEnv env;
    const QDateTime now = QDateTime::currentDateTime();
    addSale("paid", 100, 0, now);
    addSale("draft", 40, 0, now);
    Navigator nav(AccountingRoutes::routes());
    IndexScreen* screen = open(nav);
    QTRY_COMPARE(screen->sales()->total, 100.0);
    screen->chooseRadio("all");
    QCOMPARE(screen->sales()->statusLabel, QStringLiteral("revenue"));
    QCOMPARE(screen->sales()->total, 140.0);
    screen->chooseRadio("paid");
    QCOMPARE(screen->sales()->total, 100.0);
  }
};

POS_TEST(AccountingIndexScreenTest)
#include "accounting_index_screen_test.moc"
