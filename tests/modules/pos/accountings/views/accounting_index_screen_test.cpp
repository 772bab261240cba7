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


// The dashboard on a real sales database.
class AccountingIndexScreenTest : public QObject {
  Q_OBJECT

  static void addSale(const QString& status, double total, double cost, const QDateTime& at) {
    Sql::insert("pos_carts", {{"user_id", 1}, {"quantity", 1}, {"status", status}, {"total", total},
                              {"total_cost", cost}, {"vat_amount", total / 10}, {"final_total", total * 1.1},
                              {"created_at", formatDateTimeSave(at)}});
  }
  static void addBill(const QString& type, double total, const QDateTime& at) {
    Sql::insert("pos_bills", {{"type", type}, {"total", total}, {"vat_amount", total / 10},
                              {"final_total", total * 1.1}, {"created_at", formatDateTimeSave(at)}});
  }
  static double finalTotal(IndexScreen* screen) {
    auto* figure = screen->card()->findChild<QLabel*>("final_totalFigure");
    return figure ? figure->property("amount").toDouble() : -1;
  }
  static IndexScreen* open(Navigator& nav) {
    nav.resize(1100, 700);
    nav.show();
    nav.pushNamed("/pos-accounting");
    auto* screen = qobject_cast<IndexScreen*>(nav.topPage()->screen());
    if (!QTest::qWaitFor([screen] { return screen->periodKey == QStringLiteral("this_month"); }))
      QTest::qFail("the screen did not settle on this month", __FILE__, __LINE__);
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
    QTRY_COMPARE(screen->sales()->total, 150.0);  // the sums arrive after the page
    QTRY_VERIFY(screen->card()->findChild<QLabel*>("total_profitFigure")->text().contains(formatMoney(70)));
    QCOMPARE(figureColor(screen, "total_profit"), QStringLiteral("#ef6c00"));

    // "all" removes the calendar line and sums every paid sale.
    screen->chooseDay("all");
    QTRY_VERIFY(periodLine(screen).isEmpty());
    QTRY_COMPARE(screen->sales()->total, 7150.0);

    // Tabs without a card; a tap selects, a tap on the selected tab opens the sheet.
    screen->findChild<QPushButton*>("stockTabButton")->click();
    QTRY_VERIFY(!screen->card()->isVisible());
    screen->findChild<QPushButton*>("stockTabButton")->click();
    QTRY_VERIFY(nav.findChild<QWidget*>("periodSheet"));
    QVERIFY(!nav.findChild<QWidget*>("periodSheet")->findChild<QRadioButton*>("allRadio"));
  }

  // The dashboard is built hidden at start: it reads the sums once, and of this month
  // only, never first of every sale.
  void opensWithOneReadOfThisMonth() {
    TestEnv env;
    addSale("paid", 100, 60, QDateTime::currentDateTime());
    QList<std::optional<int>> monthsRead;  // the month filter of each load, as it starts
    Navigator nav(AccountingRoutes::routes());
    nav.pushNamed("/pos-accounting");
    auto* screen = qobject_cast<IndexScreen*>(nav.topPage()->screen());
    connect(screen->sales(), &ViewModel::changed, this, [&] {
      if (screen->sales()->isLoading()) monthsRead << screen->sales()->month;
    });
    QTRY_COMPARE(screen->periodKey, QStringLiteral("this_month"));
    QTest::qWait(20);
    QCOMPARE(monthsRead, QList<std::optional<int>>{QDate::currentDate().month()});
    QTRY_COMPARE(screen->sales()->total, 100.0);
  }

  void negativeProfitIsRed() {
    TestEnv env;
    addSale("paid", 100, 120, QDateTime::currentDateTime());
    Navigator nav(AccountingRoutes::routes());
    IndexScreen* screen = open(nav);
    QTRY_COMPARE(figureColor(screen, "total_profit"), QStringLiteral("#d32f2f"));
    QTRY_VERIFY(screen->card()->findChild<QLabel*>("total_profitFigure")->text().contains(formatMoney(-20)));
  }

  void invoiceCardFollowsOnlyItsChoices() {
    TestEnv env;
    const QDateTime now = QDateTime::currentDateTime();
    addBill("in", 100, now);
    addBill("out", 20, now);
    addBill("in", 4000, now.addYears(-1));
    Navigator nav(AccountingRoutes::routes());
    IndexScreen* screen = open(nav);
    screen->tapTab("bill");
    // At opening the invoice figures start on this month, as the sheet marks it.
    QTRY_COMPARE(finalTotal(screen), 132.0);
    // The sales sums of the tab's load may land after the invoices' and draw the card again.
    QTRY_VERIFY(periodLine(screen).contains(formatDate(QDate(now.date().year(), now.date().month(), 1))));
    const QString monthLine = periodLine(screen);
    QVERIFY(!screen->card()->findChild<QLabel*>("total_profitFigure"));

    // "today" reaches the sales only: the invoice card keeps its figures and line.
    screen->chooseDay("today");
    QCOMPARE(screen->sales()->displayFrom, formatDate(now.date()));
    QTRY_COMPARE(periodLine(screen), monthLine);
    QCOMPARE(finalTotal(screen), 132.0);

    // The radio "in": invoices of type "in" over all dates, without a calendar line
    // (the invoice list keeps its last shown period, which must not label them).
    QWidget* sheet = screen->openPeriodSheet();
    sheet->findChild<QRadioButton*>("inRadio")->click();
    QTRY_COMPARE(finalTotal(screen), 4510.0);
    QVERIFY(periodLine(screen).isEmpty());
    QVERIFY(sheet->isVisible());
    // A following "this_month" sums both types again while the radio "in" stays marked.
    screen->chooseDay("this_month");
    QTRY_COMPARE(finalTotal(screen), 132.0);
    QTRY_COMPARE(periodLine(screen), monthLine);
    QCOMPARE(screen->type, QStringLiteral("in"));

    // The year page comes with the screen's month: last year's month reaches both cards.
    screen->chooseYear(now.date().year() - 1);
    QTRY_COMPARE(finalTotal(screen), 4400.0);
    QCOMPARE(screen->sales()->year, now.date().year() - 1);
    QCOMPARE(screen->sales()->month, now.date().month());
  }

  void statusRadioReachesTheSalesSums() {
    TestEnv env;
    const QDateTime now = QDateTime::currentDateTime();
    addSale("paid", 100, 0, now);
    addSale("draft", 40, 0, now);
    addBill("in", 100, now.addYears(-1));
    Navigator nav(AccountingRoutes::routes());
    IndexScreen* screen = open(nav);
    QTRY_COMPARE(screen->sales()->total, 100.0);
    screen->chooseRadio("all");
    QCOMPARE(screen->sales()->statusLabel, QStringLiteral("revenue"));
    QTRY_COMPARE(screen->sales()->total, 140.0);
    screen->chooseRadio("paid");
    QTRY_COMPARE(screen->sales()->total, 100.0);
    // A sales status is no invoice type: the invoice card still sums every invoice.
    screen->tapTab("bill");
    QTRY_COMPARE(finalTotal(screen), 110.0);
  }
};

POS_TEST(AccountingIndexScreenTest)
#include "accounting_index_screen_test.moc"
