/*
 * Drives the inventory-log screen through a Navigator: each test seeds pos_inventory_logs rows,
 * opens the log route, and checks what the screen and its LogViewModel do with status taps, period
 * choices, date headings, search and row actions. LogRig reads the screen and view model from page
 * 0 every time, so they stay those of the log page even after another page is pushed on top.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include "config/sql.h"
#include "modules/pos/stocks/stocks_routes.h"
#include "modules/pos/stocks/viewmodels/log_view_model.h"
#include "modules/pos/stocks/views/index_log_screen.h"
#include "modules/pos/widgets/expandable_card.h"
#include "support/test_env.h"
#include "support/test_registry.h"
#include "ui/bottom_sheet.h"
#include "ui/navigator.h"
#include "ui/view_model_scope.h"

namespace {

// Inserts one log row with quantity 2 for the given product and variant and returns the id from
// Sql::insert; a null QVariant for createdAt gives a row with no date.
qint64 log(const QString& type, const QVariant& createdAt, qint64 productId = 1, qint64 variantId = 1) {
  return Sql::insert("pos_inventory_logs", {{"product_id", productId},
                                            {"variant_id", variantId},
                                            {"quantity", 2},
                                            {"type", type},
                                            {"created_at", createdAt}});
}

struct LogRig {
  Navigator nav;
  // Building the rig shows an 1100x700 navigator and pushes the log route, so the log screen is
  // page 0 before any test step runs.
  LogRig() : nav(routes()) {
    nav.resize(1100, 700);
    nav.show();
    nav.pushNamed("/pos-inventory-log");
  }
  static RouteTable routes() {
    // Adds /pos-product and /pos-product-add as empty widgets, so a search submit can push
    // /pos-product and the test reads its route name and arguments.
    RouteTable table = StocksRoutes::routes();
    for (const char* stub : {"/pos-product", "/pos-product-add"})
      table.insert(stub, [](RouteContext&) -> QWidget* { return new QWidget; });
    return table;
  }
  IndexLogScreen* screen() { return qobject_cast<IndexLogScreen*>(nav.pageAt(0)->screen()); }
  LogViewModel* vm() { return nav.pageAt(0)->scope()->read<LogViewModel>(); }
  // Counts rendered cards, which are not there right after the push; the tests wait for them with
  // QTRY.
  int cards() { return int(screen()->cards().size()); }
  QStringList types() {
    QStringList list;
    // Reads the view model's rows, so the result of a status filter is seen without the cards
    // being rebuilt.
    for (const auto& row : vm()->items) list << row.type;
    return list;
  }
};

}  // namespace

class IndexLogScreenTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // The first tap on a status only filters and marks it selected; a click on the already selected
  // status opens the period sheet at kSheetHeight, and choosing "all" closes it.
  void firstTapFiltersTheSecondOpensThePeriodSheet() {
    TestEnv env;
    log("in", "2025-03-01 10:00:00");
    // The second row uses product 2, variant 2.
    log("out", "2025-03-01 11:00:00", 2, 2);
    log("returned", "2025-03-01 12:00:00");
    LogRig rig;
    QTRY_COMPARE(rig.cards(), 3);
    for (const char* type : {"in", "out", "returned"})
      QVERIFY(!rig.screen()->statusButton(type)->property("selected").toBool());
    rig.screen()->tapStatus("in");
    QCOMPARE(rig.types(), QStringList{"in"});
    QVERIFY(rig.screen()->statusButton("in")->property("selected").toBool());
    // After the first tap no sheet is open yet.
    QVERIFY(!BottomSheet::openIn(rig.screen()));
    rig.screen()->statusButton("in")->click();
    QVERIFY(BottomSheet::openIn(rig.screen()));
    QCOMPARE(BottomSheet::openIn(rig.screen())->content()->height(), IndexLogScreen::kSheetHeight);
    rig.screen()->chooseDay("all");
    QTRY_VERIFY(!BottomSheet::openIn(rig.screen()));
    // A tap on another status replaces the "in" filter instead of adding to it.
    rig.screen()->tapStatus("out");
    QCOMPARE(rig.types(), QStringList{"out"});
  }

  void periodChoicesUnderAFixedClock() {
    TestEnv env;
    LogRig rig;
    // Wednesday 12 March 2025, half past midnight.
    rig.screen()->setClock([] { return QDateTime(QDate(2025, 3, 12), QTime(0, 30)); });
    rig.screen()->tapStatus("in");
    LogViewModel* vm = rig.vm();
    rig.screen()->chooseDay("yesterday");
    QCOMPARE(vm->date, std::optional<QString>("2025-03-11"));
    QCOMPARE(rig.screen()->periodKey(), QStringLiteral("yesterday"));
    rig.screen()->chooseDay("today");
    QCOMPARE(vm->date, std::optional<QString>("2025-03-12"));
    rig.screen()->chooseDay("this_week");
    QVERIFY(!vm->date);
    // This week runs from Monday 10 March to today, 12 March, and clears the single date.
    QCOMPARE(vm->fromDate->date(), QDate(2025, 3, 10));
    QCOMPARE(vm->toDate->date(), QDate(2025, 3, 12));
    QCOMPARE(vm->type, std::optional<QString>("in"));
    rig.screen()->chooseDay("this_month");
    QVERIFY(!vm->fromDate && !vm->date);
    QCOMPARE(vm->month, std::optional<int>(3));
    QCOMPARE(vm->year, std::optional<int>(2025));
    rig.screen()->chooseDay("all");
    QVERIFY(!vm->date && !vm->month && !vm->year && !vm->fromDate);

    // Month tab: the from-month raises the to-month; the to-month alone may go below it.
    rig.screen()->chooseToMonth(3);
    // With to-month 3, choosing from-month 5 raises to-month to 5; then to-month 2 is kept while
    // from-month stays 5.
    rig.screen()->chooseFromMonth(5);
    QCOMPARE(rig.screen()->toMonth(), 5);
    rig.screen()->chooseToMonth(2);
    QCOMPARE(rig.screen()->fromMonth(), 5);
    rig.screen()->chooseYearInList(2024);
    rig.screen()->applyMonths();
    // applyMonths spans from the first day of the lower month to the last day of the higher one in
    // the chosen year: months 2 and 5 of 2024 give 1 February to 31 May.
    QCOMPARE(vm->fromDate->date(), QDate(2024, 2, 1));
    QCOMPARE(vm->toDate->date(), QDate(2024, 5, 31));
    QCOMPARE(rig.screen()->periodKey(), QStringLiteral("all"));

    // Year tab: the whole year, and no day entry keeps the check mark.
    rig.screen()->chooseYear(2024);
    QCOMPARE(vm->year, std::optional<int>(2024));
    QVERIFY(!vm->month && !vm->fromDate);
    // A whole year sets the period key to an empty string, so no day entry is checked.
    QCOMPARE(rig.screen()->periodKey(), QString());
    QCOMPARE(vm->type, std::optional<QString>("in"));

    // The sheet shows the kept state: the year list offers this year and the nine before.
    rig.screen()->showPeriodSheet();
    auto* years = BottomSheet::openIn(rig.screen())->findChild<QComboBox*>("yearComboBox");
    // Ten years counted back from the clock's 2025, newest first, with the chosen 2024 current.
    QCOMPARE(years->count(), 10);
    QCOMPARE(years->itemText(0), QStringLiteral("2025"));
    QCOMPARE(years->currentText(), QStringLiteral("2024"));
    // The to-month box still shows month 2, the value chosen before the sheet reopened.
    QCOMPARE(BottomSheet::openIn(rig.screen())->findChild<QComboBox*>("toMonthComboBox")->currentText(), QStringLiteral("Tháng 2"));
  }

  void headingsAcrossDatesAndRowsWithoutDate() {
    TestEnv env;
    log("in", "2024-12-31 23:00:00");
    log("in", "2025-01-01 08:00:00");
    log("out", "2025-01-01 09:00:00");
    log("in", QVariant());
    log("in", QVariant());
    LogRig rig;
    // Five rows give five cards but only three headings: one for the undated rows, placed first,
    // then one per date, newest date first.
    QTRY_COMPARE(rig.cards(), 5);
    QStringList headings;
    for (QLabel* label : rig.screen()->headings()) headings << label->text();
    QCOMPARE(headings, (QStringList{"Ngày lỗi", "01/01/2025", "31/12/2024"}));
  }

  void searchSubmitOpensTheProductListBlankDoesNothing() {
    TestEnv env;
    LogRig rig;
    rig.screen()->findChild<QToolButton*>("openSearchButton")->click();
    QTRY_VERIFY(rig.screen()->isSearching());
    QVERIFY(rig.screen()->statusButton("in")->isHidden());
    QLineEdit* field = rig.screen()->searchField();
    // A keyword of spaces only is not submitted, so the navigator stays at depth 1.
    QTest::keyClicks(field, "   ");
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(rig.nav.depth(), 1);
    // Surrounding spaces are trimmed, so /pos-product receives the keyword "abc".
    field->setText("  abc ");
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(rig.nav.depth(), 2);
    QCOMPARE(rig.nav.topPage()->routeName(), QStringLiteral("/pos-product"));
    QCOMPARE(rig.nav.topPage()->arguments(), (QVariantMap{{"keyword", "abc"}}));
    rig.nav.pop();
    // Closing the search clears the field and shows the status buttons again.
    rig.screen()->findChild<QToolButton*>("closeSearchButton")->click();
    QCOMPARE(field->text(), QString());
    QTRY_VERIFY(!rig.screen()->isSearching());
    QVERIFY(!rig.screen()->statusButton("in")->isHidden());
  }

  void deleteAllShowsUntickedBoxesAndRowButtonsAct() {
    TestEnv env;
    log("in", "2025-03-01 10:00:00", 1, 1);
    log("in", "2025-03-01 11:00:00", 2, 5);
    LogRig rig;
    QTRY_COMPARE(rig.cards(), 2);
    // deleteAll enters selection mode with a checkbox on each card, none of them ticked.
    rig.screen()->handleMenuAction(IndexLogScreen::BillAction::deleteAll);
    auto boxes = rig.screen()->findChildren<QCheckBox*>("selectCheckBox");
    QCOMPARE(boxes.size(), 2);
    for (QCheckBox* box : boxes) QVERIFY(!box->isChecked());
    // Ticking one row and unticking it again leaves selection mode.
    boxes[0]->click();
    QCOMPARE(rig.screen()->selection().selectedIds.size(), 1);
    rig.screen()->findChildren<QCheckBox*>("selectCheckBox")[0]->click();
    QVERIFY(rig.screen()->findChildren<QCheckBox*>("selectCheckBox").isEmpty());

    // The row's "history" lists that product and variant.
    Q_EMIT rig.screen()->cards()[1]->tapped();
    rig.screen()->cards()[1]->body()->findChild<QToolButton*>("historyButton")->click();
    QCOMPARE(rig.vm()->productId, std::optional<qint64>(1));
    QCOMPARE(rig.vm()->variantId, std::optional<qint64>(1));
    // Filtering by that product and variant leaves one card.
    QTRY_COMPARE(rig.cards(), 1);
    // The stock edit button pushes /pos-stock-add with the row's productId and edit set to true.
    rig.screen()->cards()[0]->body()->findChild<QToolButton*>("stockEditButton")->click();
    QCOMPARE(rig.nav.topPage()->routeName(), QStringLiteral("/pos-stock-add"));
    QCOMPARE(rig.nav.topPage()->arguments(), (QVariantMap{{"productId", 1}, {"edit", true}}));
  }
};

POS_TEST(IndexLogScreenTest)
#include "index_log_screen_test.moc"
