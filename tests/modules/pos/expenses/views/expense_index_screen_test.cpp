/*
 * Opens the expense IndexScreen through its route in a 900 by 700 navigator and works it as a user
 * would. One test follows the status chip from every status to paid and then to the period sheet,
 * and hides the total card with its amount button. Another opens the quick-add dialog seeded from
 * the keyword argument and saves it with an empty amount. The last selects every card through the
 * menu actions and confirms the delete. Dialogs are found by object name among all application
 * widgets, and the total button is picked from the card's children that are not hidden.
 */
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "config/format_helpers.h"
#include "config/sql.h"
#include "modules/pos/expenses/pos_expense_routes.h"
#include "modules/pos/expenses/viewmodels/expense_view_model.h"
#include "modules/pos/expenses/views/index_screen.h"
#include "modules/pos/widgets/elided_label.h"
#include "modules/pos/widgets/expandable_card.h"
#include "modules/pos/widgets/time_filter_picker.h"
#include "support/test_env.h"
#include "support/test_registry.h"
#include "ui/navigator.h"
#include "ui/snack_bar.h"
#include "ui/view_model_scope.h"

using expenses::IndexScreen;
using BillAction = IndexScreen::BillAction;

// The expense screen driven through its route.
class ExpenseIndexScreenTest : public QObject {
  Q_OBJECT

  static void addExpense(const QString& name, double total, const QString& status, const QString& createdAt) {
    // Amount and total take the same value.
    Sql::insert("pos_expenses", {{"name", name}, {"amount", total}, {"total", total}, {"status", status},
                                 {"created_at", createdAt}});
  }
  // The arguments go with the pushed route, and the cast answers null if the top screen is not the
  // expense IndexScreen.
  static IndexScreen* open(Navigator& nav, const QVariantMap& arguments = {}) {
    nav.resize(900, 700);
    nav.show();
    nav.pushNamed("/pos-expense", arguments);
    return qobject_cast<IndexScreen*>(nav.topPage()->screen());
  }
  // Scans all widgets of the application rather than the screen's children, and skips hidden ones
  // so that a hidden dialog with the same name is not returned. It answers null when no match
  // shows.
  static QDialog* visibleDialog(const QString& name) {
    for (QWidget* w : QApplication::allWidgets())
      if (w->objectName() == name && w->isVisible()) return qobject_cast<QDialog*>(w);
    return nullptr;
  }
  // The last visible bar wins, and the answer is an empty string when none shows.
  static QString snackText(QWidget* window) {
    const auto bars = SnackBar::visibleIn(window);
    return bars.isEmpty() ? QString() : bars.last()->text();
  }
  // The card is drawn anew on each change; the former pieces go once their events are over.
  static QPushButton* totalButton(IndexScreen* screen) {
    for (QPushButton* b : screen->totalCard()->findChildren<QPushButton*>("totalAmountButton"))
      if (!b->isHidden()) return b;
    return nullptr;
  }
  // Each call searches anew. An empty text when no button is found lets QTRY retry.
  static QString totalText(IndexScreen* screen) { return totalButton(screen) ? totalButton(screen)->text() : QString(); }

 private Q_SLOTS:
  // Cards come newest first, so card 0 is the pending row. With no status filter the total is
  // 150000 over both rows, and no period label shows.
  void opensOnEveryExpenseThenFiltersToPaid() {
    TestEnv env;
    addExpense("Tiền điện", 100000, "paid", "2025-03-05 10:00:00");
    addExpense("Tiền nhà", 50000, "pending", "2025-03-06 10:00:00");
    Navigator nav(PosExpenseRoutes::routes());
    IndexScreen* screen = open(nav);
    QTRY_COMPARE(screen->cards().size(), 2);
    // fullText is the unelided text, and the expected value carries two trailing spaces.
    QCOMPARE(screen->cards()[0]->findChild<ElidedLabel*>("nameLabel")->fullText(), QStringLiteral("Tiền nhà  "));
    QTRY_COMPARE(totalText(screen), formatMoney(150000));
    QVERIFY(!screen->totalCard()->findChild<QLabel*>("periodLabel"));
    QVERIFY(!screen->statusChip()->property("selected").toBool());

    // The first click selects paid, leaving one card and a total of 100000.
    screen->statusChip()->click();
    QTRY_COMPARE(screen->cards().size(), 1);
    QTRY_COMPARE(totalText(screen), formatMoney(100000));
    QVERIFY(screen->statusChip()->property("selected").toBool());
    // From now on the chip opens the period sheet.
    screen->statusChip()->click();
    QTRY_VERIFY(nav.findChild<TimeFilterPicker*>());
    // Choosing "all" in the sheet keeps the paid filter, and the chip stays selected.
    nav.findChild<TimeFilterPicker*>()->chooseDay("all");
    QTRY_COMPARE(screen->cards().size(), 1);
    QVERIFY(screen->statusChip()->property("selected").toBool());

    // A tap on the amount hides the card for the visit.
    QTRY_VERIFY(totalButton(screen));
    totalButton(screen)->click();
    QTRY_VERIFY(!screen->totalCard()->isVisible());
  }

  // The keyword argument is trimmed into the title. Saving with no amount stores 0 for amount and
  // total, quantity 1 and status paid, and the list gains the card.
  void quickAddStoresAsTyped() {
    TestEnv env;
    Navigator nav(PosExpenseRoutes::routes());
    IndexScreen* screen = open(nav, {{"keyword", "  Mua túi nilon "}});
    QDialog* dialog = screen->openQuickAdd();
    QCOMPARE(dialog->findChild<QLineEdit*>("titleLineEdit")->text(), QStringLiteral("Mua túi nilon"));
    dialog->findChild<QPushButton*>("addExpenseButton")->click();  // the amount left empty
    QTRY_COMPARE(snackText(&nav), QStringLiteral("Lưu thành công"));
    QTRY_COMPARE(screen->cards().size(), 1);
    const auto row = *Sql::selectOne("SELECT * FROM pos_expenses");
    QCOMPARE(row["amount"].toDouble(), 0.0);
    QCOMPARE(row["total"].toDouble(), 0.0);
    QCOMPARE(row["quantity"].toDouble(), 1.0);
    QCOMPARE(row["status"].toString(), QStringLiteral("paid"));
    QCOMPARE(row["name"].toString(), QStringLiteral("Mua túi nilon"));
  }

  void selectAllThenDelete() {
    TestEnv env;
    for (int i = 0; i < 3; ++i) addExpense(QStringLiteral("Chi %1").arg(i), 10, "paid", "2025-03-05 10:00:00");
    Navigator nav(PosExpenseRoutes::routes());
    IndexScreen* screen = open(nav);
    QTRY_COMPARE(screen->cards().size(), 3);
    // Delete with no selection opens no dialog. The 50 ms wait gives a queued dialog time to show
    // before the test checks that none did.
    screen->handleMenuAction(BillAction::deleteSelected);  // nothing selected: nothing at all
    QTest::qWait(50);
    QVERIFY(!visibleDialog("confirmDialog"));
    // selectAll puts all three ids in the selection and shows a checkbox on each card.
    screen->handleMenuAction(BillAction::selectAll);
    QCOMPARE(screen->selection().ids().size(), 3);
    QTRY_COMPARE(screen->findChildren<QCheckBox*>("selectCheckBox").size(), 3);
    screen->handleMenuAction(BillAction::deleteSelected);
    QTRY_VERIFY(visibleDialog("confirmDialog"));
    // The dialog text carries the count of selected items, 3.
    QCOMPARE(visibleDialog("confirmDialog")->findChild<QLabel*>("confirmContent")->text(), QStringLiteral("Xóa 3 mục?"));
    // Confirming deletes the rows from the table, empties the list and leaves selection mode.
    visibleDialog("confirmDialog")->findChild<QPushButton*>("confirmYes")->click();
    QTRY_COMPARE(screen->cards().size(), 0);
    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_expenses").toInt(), 0);
    QVERIFY(!screen->selection().isSelectionMode);
  }
};

POS_TEST(ExpenseIndexScreenTest)
#include "expense_index_screen_test.moc"
