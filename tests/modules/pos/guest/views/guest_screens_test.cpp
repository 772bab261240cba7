/*
 * Drives the customer list and form screens through GuestRoutes inside a shown Navigator. It
 * checks what the user sees (snack-bar texts and navigation depth) and what reaches pos_guests.
 * openForm pushes the list route and then opens the form from the list's add button or from the
 * first card's edit button. A depth of 2 therefore means the form is still open, and a depth of 1
 * means it popped back to the list. Outcomes that follow a save are awaited with QTRY macros;
 * refusals that keep the form open are checked at once.
 */
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include "config/sql.h"
#include "modules/pos/guest/guest_routes.h"
#include "modules/pos/guest/models/guest_model.h"
#include "modules/pos/guest/views/add_screen.h"
#include "modules/pos/guest/views/index_screen.h"
#include "modules/pos/widgets/expandable_card.h"
#include "support/test_env.h"
#include "support/test_registry.h"
#include "ui/navigator.h"
#include "ui/snack_bar.h"

// The customer list and form, driven through their routes.
class GuestScreensTest : public QObject {
  Q_OBJECT

  static int count() { return Sql::scalar("SELECT count(*) FROM pos_guests").toInt(); }
  static QString snackText(QWidget* window) {
    const auto bars = SnackBar::visibleIn(window);
    // The newest visible bar is the last one returned; an empty string means no bar is showing.
    return bars.isEmpty() ? QString() : bars.last()->text();
  }
  // The list, and the form opened from it: for the newest customer's edit, else empty.
  static guest::AddScreen* openForm(Navigator& nav, bool edit = false) {
    nav.resize(800, 900);
    nav.show();
    nav.pushNamed("/pos-guest");
    auto* list = qobject_cast<guest::IndexScreen*>(nav.topPage()->screen());
    if (edit) {
      // Cards arrive after the list appears, so the edit path waits for one. It returns nullptr if
      // none shows within qWaitFor's default timeout. The list is newest first, as the paging test
      // shows, so card 0 is the newest customer.
      if (!QTest::qWaitFor([list] { return !list->cards().isEmpty(); })) return nullptr;
      list->cards()[0]->body()->findChild<QToolButton*>("editButton")->click();
    } else {
      list->findChild<QToolButton*>("addButton")->click();
    }
    // qobject_cast yields nullptr if the top page is not the form.
    return qobject_cast<guest::AddScreen*>(nav.topPage()->screen());
  }

 private Q_SLOTS:
  void blankNameIsRefusedAndTheFormStays() {
    TestEnv env;
    Navigator nav(GuestRoutes::routes());
    guest::AddScreen* form = openForm(nav);
    // A name made only of spaces counts as blank. The save is refused with a snack, the form stays
    // at depth 2, and nothing is stored.
    form->findChild<QLineEdit*>("nameLineEdit")->setText("   ");
    form->findChild<QPushButton*>("saveButton")->click();
    QCOMPARE(snackText(&nav), QStringLiteral("Vui lòng nhập tên"));
    QCOMPARE(nav.depth(), 2);
    QCOMPARE(count(), 0);
  }

  void editKeepsServerIdEmailAndRating() {
    TestEnv env;
    GuestModel stored(QStringLiteral("Nguyễn Văn An"));
    stored.idBackEnd = 501;
    stored.email = QStringLiteral("an@example.vn");
    stored.customerRating = 4;
    stored.taxCode = QStringLiteral("0312345678");
    // save returns the stored model with its id, which is used below to read the row back.
    stored = GuestModel::save(stored);
    Navigator nav(GuestRoutes::routes());
    guest::AddScreen* form = openForm(nav, true);
    QVERIFY(form);
    QCOMPARE(form->rating(), 4);
    QCOMPARE(form->findChild<QLineEdit*>("taxCodeLineEdit")->text(), QStringLiteral("0312345678"));
    // The phone is typed with surrounding spaces and is expected to be stored trimmed.
    form->findChild<QLineEdit*>("phoneLineEdit")->setText(" 0901234567 ");
    form->findChild<QPushButton*>("saveButton")->click();
    // A successful save pops back to the list, and then the success snack shows.
    QTRY_COMPARE(nav.depth(), 1);
    QTRY_COMPARE(snackText(&nav), QStringLiteral("Lưu thành công"));
    const GuestModel saved = *GuestModel::find(*stored.id);
    QCOMPARE(count(), 1);
    // The server id, email and rating are not edited here, and they survive the save unchanged.
    QCOMPARE(saved.idBackEnd, std::optional<qint64>(501));
    QCOMPARE(saved.email, std::optional<QString>("an@example.vn"));
    QCOMPARE(saved.customerRating, std::optional<qint64>(4));
    QCOMPARE(saved.phone, std::optional<QString>("0901234567"));
  }

  void duplicateTaxCodeReportsTheFailure() {
    TestEnv env;
    GuestModel stored(QStringLiteral("Công ty Đức Huy"));
    stored.taxCode = QStringLiteral("0312345678");
    GuestModel::save(stored);
    Navigator nav(GuestRoutes::routes());
    guest::AddScreen* form = openForm(nav);
    form->findChild<QLineEdit*>("nameLineEdit")->setText("Trần Bích Ngọc");
    form->findChild<QLineEdit*>("taxCodeLineEdit")->setText("0312345678");
    form->findChild<QPushButton*>("saveButton")->click();
    // Unlike a blank name, a duplicate tax code still returns to the list. The failure is a
    // non-success snack with the message, then the stored customer's name on a second line.
    QTRY_COMPARE(nav.depth(), 1);
    QTRY_VERIFY(!SnackBar::visibleIn(&nav).isEmpty());
    const auto bars = SnackBar::visibleIn(&nav);
    QVERIFY(!bars.isEmpty() && !bars.last()->isSuccess());
    QCOMPARE(snackText(&nav), QStringLiteral("Mã số thuế đã có ở khách hàng\nCông ty Đức Huy"));
    QCOMPARE(count(), 1);
  }

  // Of the eight fields listed, Return saves in six; in the name and phone fields it does not.
  void enterSavesOnlyInSixFields_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("saves");
    QTest::newRow("name") << "nameLineEdit" << false;
    QTest::newRow("phone") << "phoneLineEdit" << false;
    QTest::newRow("short name") << "nameSortLineEdit" << true;
    QTest::newRow("address") << "addressLineEdit" << true;
    QTest::newRow("company") << "companyNameLineEdit" << true;
    QTest::newRow("tax code") << "taxCodeLineEdit" << true;
    QTest::newRow("bank name") << "bankNameLineEdit" << true;
    QTest::newRow("bank number") << "bankNumberLineEdit" << true;
  }
  void enterSavesOnlyInSixFields() {
    QFETCH(QString, field);
    QFETCH(bool, saves);
    TestEnv env;
    Navigator nav(GuestRoutes::routes());
    guest::AddScreen* form = openForm(nav);
    // The name is filled so the form is valid whichever field receives Return.
    form->findChild<QLineEdit*>("nameLineEdit")->setText("Lê Minh Khánh");
    auto* target = form->findChild<QLineEdit*>(field);
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Return);
    // The short wait lets a triggered save finish before the rows are counted.
    QTest::qWait(30);
    QCOMPARE(count(), saves ? 1 : 0);
    QCOMPARE(nav.depth(), saves ? 1 : 2);
  }

  void scrollingToTheEndLoadsTheNextPage() {
    TestEnv env;
    // 45 rows give two full pages of 20 before a third, shorter page.
    for (int i = 1; i <= 45; ++i) GuestModel::save(GuestModel(QStringLiteral("Khách %1").arg(i)));
    Navigator nav(GuestRoutes::routes());
    nav.resize(800, 600);
    nav.show();
    nav.pushNamed("/pos-guest");
    auto* list = qobject_cast<guest::IndexScreen*>(nav.topPage()->screen());
    QTRY_COMPARE(list->cards().size(), 20);
    QTest::qWait(30);
    QCOMPARE(list->cards().size(), 20);  // nothing more until scrolled
    QScrollBar* bar = list->scrollArea()->verticalScrollBar();
    // The scroll bar needs a range before jumping to its end can trigger the next page.
    QTRY_VERIFY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    QTRY_COMPARE(list->cards().size(), 40);
    // Newest first: id 45 heads the list.
    QCOMPARE(list->cards().first()->property("guestId").toLongLong(), 45);

    // The search narrows at every change; a reload after the form keeps the field's text.
    list->searchField()->setText("Khách 4");
    // setText does not emit textEdited, so the signal is emitted by hand to run the search.
    Q_EMIT list->searchField()->textEdited("Khách 4");
    QTRY_COMPARE(list->cards().size(), 7);  // 4 and 40 to 45
  }
};

POS_TEST(GuestScreensTest)
#include "guest_screens_test.moc"
