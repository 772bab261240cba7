/*
 * Tests the customer picker GuestFormSearch, its GuestSearchModel results and the customer detail
 * sheet. The picker searches after a pause in typing and resets the model. It switches between
 * kClosedHeight and kOpenHeight as results show or a pick is made. A pick goes to the given
 * callback or, through showInSheet, resolves the returned future. QAbstractItemModelTester checks
 * the model's consistency across resets. The detail sheet shows only non-blank fields as copy rows
 * and copies the stored value as is.
 */
#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include "config/sql.h"
#include "modules/pos/guest/models/guest_model.h"
#include "modules/pos/guest/viewmodels/guest_search_model.h"
#include "modules/pos/guest/widgets/guest_form_search.h"
#include "modules/pos/guest/widgets/guest_modal.h"
#include "support/test_env.h"
#include "support/test_registry.h"
#include "ui/bottom_sheet.h"
#include "ui/navigator.h"
#include "ui/snack_bar.h"

// The customer picker and the customer detail sheet.
class GuestPickersTest : public QObject {
  Q_OBJECT

  static void addCustomers() {
    // Two customers have phones starting 090, one has rating 9, and the last one saved is bare, so
    // it is the newest.
    GuestModel an(QStringLiteral("Nguyễn Văn An"));
    an.phone = QStringLiteral("0901111111");
    an.customerRating = 9;
    GuestModel::save(an);
    GuestModel anh(QStringLiteral("Phạm Anh"));
    anh.phone = QStringLiteral("0902222222");
    GuestModel::save(anh);
    GuestModel::save(GuestModel(QStringLiteral("Bùi Hạnh")));
  }
  static QStringList titles(const GuestSearchModel* model) {
    QStringList list;
    // Collects each row's display text in order.
    for (int i = 0; i < model->rowCount(); ++i) list << model->index(i).data().toString();
    return list;
  }

 private Q_SLOTS:
  void pauseRestartsAndSearchesTheLastText() {
    TestEnv env;
    addCustomers();
    GuestFormSearch picker(QStringLiteral("add_bill"));
    picker.show();
    QAbstractItemModelTester tester(picker.results());
    // The picker stays at its closed height until a search shows results.
    QCOMPARE(picker.height(), GuestFormSearch::kClosedHeight);
    QSignalSpy resets(picker.results(), &QAbstractItemModel::modelReset);
    picker.searchField()->setText("a");
    // Each wait of 150 ms is shorter than the search pause, so the first text is never searched.
    // The pause restarts at the second edit.
    QTest::qWait(150);
    picker.searchField()->setText("Văn");
    QTest::qWait(150);
    QCOMPARE(resets.count(), 0);  // the first pause was restarted
    // A single reset follows, for the last text only.
    QTRY_COMPARE(resets.count(), 1);
    QCOMPARE(titles(picker.results()), QStringList{"Nguyễn Văn An"});
    // The stored rating of 9 is expected to read back as 5 through RatingRole.
    QCOMPARE(picker.results()->index(0).data(GuestSearchModel::RatingRole).toInt(), 5);  // rating 9
    QCOMPARE(picker.height(), GuestFormSearch::kOpenHeight);
    // An empty text lists every customer, newest first.
    picker.searchField()->clear();
    // Clearing the field starts another search.
    QTRY_COMPARE(picker.results()->rowCount(), 3);
    QCOMPARE(titles(picker.results()).first(), QStringLiteral("Bùi Hạnh"));
  }

  void addBillWithoutCallbackOnlyShrinks() {
    TestEnv env;
    addCustomers();
    // The route table is empty, and pages are pushed directly with factories.
    Navigator nav(RouteTable{});
    nav.push([](RouteContext&) { return new QWidget; }, "/below");
    auto* picker = new GuestFormSearch(QStringLiteral("add_bill"));
    nav.push([picker](RouteContext&) { return picker; }, "/picker");
    nav.show();
    // "0902" matches only one customer's phone.
    picker->searchField()->setText("0902");
    QTRY_COMPARE(picker->results()->rowCount(), 1);
    QCOMPARE(picker->height(), GuestFormSearch::kOpenHeight);
    // With add_bill and no callback, a pick only marks the picker picked and closes it to its
    // closed height. The navigator is not popped, so depth stays 2.
    picker->pick(0);
    QVERIFY(picker->isPicked());
    QCOMPARE(picker->height(), GuestFormSearch::kClosedHeight);
    QCOMPARE(nav.depth(), 2);
    // The next change shows the previous results again until the new search returns.
    picker->searchField()->setText("090");
    // The height opens at once on the edit, before the search pause ends.
    QCOMPARE(picker->height(), GuestFormSearch::kOpenHeight);

    QList<QString> picked;
    // Given a callback, pick passes the chosen customer's model to it.
    GuestFormSearch withCallback(QStringLiteral("add_bill"), [&](const GuestModel& g) { picked << g.name; });
    withCallback.searchField()->setText("0901");
    QTRY_COMPARE(withCallback.results()->rowCount(), 1);
    withCallback.pick(0);
    QCOMPARE(picked, QList<QString>{"Nguyễn Văn An"});
  }

  void sheetHelperResolvesWithThePickOrNone() {
    TestEnv env;
    addCustomers();
    QWidget window;
    window.resize(800, 700);
    window.show();
    // showInSheet opens the picker inside a bottom sheet over the window and returns a future for
    // the pick.
    auto future = GuestFormSearch::showInSheet(&window);
    BottomSheet* sheet = BottomSheet::openIn(&window);
    QVERIFY(sheet);
    auto* picker = qobject_cast<GuestFormSearch*>(sheet->content());
    picker->searchField()->setText("Hạnh");
    QTRY_COMPARE(picker->results()->rowCount(), 1);
    // Return in the search field moves focus into the results. Return there picks the current row,
    // resolves the future with that customer and closes the sheet.
    QTest::keyClick(picker->searchField(), Qt::Key_Return);  // into the results
    QVERIFY(picker->resultList()->hasFocus());
    QTest::keyClick(picker->resultList(), Qt::Key_Return);
    QTRY_VERIFY(future.isFinished());
    QCOMPARE(future.result()->name, QStringLiteral("Bùi Hạnh"));
    QTRY_VERIFY(!BottomSheet::openIn(&window));

    auto dismissed = GuestFormSearch::showInSheet(&window);
    // Closing the sheet without a pick resolves the future with an empty optional.
    BottomSheet::openIn(&window)->close();
    QTRY_VERIFY(dismissed.isFinished());
    QVERIFY(!dismissed.result().has_value());
  }

  void sheetShowsNonBlankRowsAndCopiesTheStoredValue() {
    TestEnv env;
    QWidget window;
    window.resize(800, 700);
    window.show();
    GuestModel full(QStringLiteral("Trần Thị Bích Ngọc"));
    full.id = 7;
    full.customerRating = 9;
    // A name-sort of spaces and a null address are both hidden, while the phone with spaces is
    // shown. That leaves two copy rows.
    full.nameSort = QStringLiteral("  ");
    full.phone = QStringLiteral(" 0912345678 ");
    full.address = QString();
    showGuestModal(&window, full);
    auto* modal = qobject_cast<GuestModal*>(BottomSheet::openIn(&window)->content());
    QCOMPARE(modal->findChildren<QLabel*>("ratingStar").size(), 5);
    const auto rows = modal->findChildren<QWidget*>("copyRow");
    QCOMPARE(rows.size(), 2);  // name and phone
    QTest::mouseClick(rows[1], Qt::LeftButton);
    // The clipboard receives the phone exactly as stored, spaces included.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral(" 0912345678 "));
    const auto bars = SnackBar::visibleIn(&window);
    QVERIFY(!bars.isEmpty() && bars.last()->isPlain());
    QCOMPARE(bars.last()->text(), QStringLiteral("Đã copy"));
    // The copy is confirmed by a plain snack lasting 1000 ms.
    QCOMPARE(bars.last()->durationMs(), 1000);
    modal->findChild<QPushButton*>("closeButton")->click();
    QTRY_VERIFY(!BottomSheet::openIn(&window));

    GuestModel bare(QStringLiteral("Bùi Hạnh"));
    showGuestModal(&window, bare);
    auto* second = qobject_cast<GuestModal*>(BottomSheet::openIn(&window)->content());
    // With no rating there are no stars, and only the name row shows.
    QCOMPARE(second->findChildren<QWidget*>("copyRow").size(), 1);
    QVERIFY(second->findChildren<QLabel*>("ratingStar").isEmpty());
  }
};

POS_TEST(GuestPickersTest)
#include "guest_pickers_test.moc"
