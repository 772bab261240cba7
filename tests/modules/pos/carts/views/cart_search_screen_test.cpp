#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QTest>

#include "config/sql.h"
#include "modules/pos/carts/pos_cart_routes.h"
#include "modules/pos/carts/viewmodels/cart_item_view_model.h"
#include "modules/pos/carts/views/cart_search_screen.h"
#include "modules/pos/widgets/expandable_card.h"
#include "modules/pos/widgets/paged_card_list.h"
#include "support/test_env.h"
#include "support/test_registry.h"
#include "ui/bottom_sheet.h"
#include "ui/navigator.h"

// The line search's rows as a shop keeper uses them: a long press starts the selection,
// a tap on the row toggles it (or opens the row), a tap on the title opens the sale.
class CartSearchScreenTest : public QObject {
  Q_OBJECT

  static QPoint titleOf(ExpandableCard* card) {
    auto* title = card->findChild<QLabel*>("lineTitleLabel");
    return title->mapTo(card, title->rect().center());
  }
  // A point of the row outside its title: the arrow at its end.
  static QPoint restOf(ExpandableCard* card) {
    auto* arrow = card->findChild<QLabel*>("expandArrow");
    return arrow->mapTo(card, arrow->rect().center());
  }
  static void longPress(ExpandableCard* card, QPoint at, CartSearchScreen* screen, bool selecting) {
    QPointer<ExpandableCard> pressed(card);
    QTest::mousePress(card, Qt::LeftButton, {}, at);
    QTRY_COMPARE(screen->selection().isSelectionMode, selecting);
    // A change of selection mode builds the cards anew: the pressed one may be gone.
    if (pressed) QTest::mouseRelease(pressed, Qt::LeftButton, {}, at);
  }
  static int visibleChecks(CartSearchScreen* screen) {
    int n = 0;
    for (ExpandableCard* card : screen->cards())
      if (auto* check = card->findChild<QCheckBox*>("selectCheckBox")) n += check->isVisible();
    return n;
  }

 private Q_SLOTS:
  void longPressSelectsAndATapOnTheRowActs() {
    TestEnv env;
    const qint64 cart = Sql::insert("pos_carts", {{"user_id", 1}, {"quantity", 1}, {"name", "DH"}, {"status", "paid"}});
    for (const char* name : {"Ốp lưng", "Sạc nhanh", "Tai nghe"})
      Sql::insert("pos_cart_items", {{"cart_id", cart}, {"name", name}, {"quantity", 1}, {"price", 1000}});
    Navigator nav{PosCartRoutes::routes()};
    nav.resize(700, 600);
    nav.show();
    nav.pushNamed("/pos-cart-search");
    auto* screen = qobject_cast<CartSearchScreen*>(nav.topPage()->screen());
    QTRY_COMPARE(screen->cards().size(), 3);
    QVERIFY(QTest::qWaitForWindowExposed(&nav));
    const ListSelection& selection = screen->selection();
    // The cards are built anew when selection mode comes or goes (check boxes come and go).
    auto card = [screen](int i) { return screen->cards().at(i); };
    const QList<qint64> ids{3, 2, 1};  // newest first
    QCOMPARE(visibleChecks(screen), 0);

    // A long press on a row, even on its title, selects it and shows every check box;
    // the title's tap does not open the sale then.
    longPress(card(0), titleOf(card(0)), screen, true);
    QTRY_COMPARE(visibleChecks(screen), 3);
    QCOMPARE(selection.selectedIds, QSet<qint64>{ids[0]});
    QVERIFY(card(0)->isSelected());
    QVERIFY(!BottomSheet::openIn(screen));
    // In selection mode a tap on the row toggles its line; the last one off ends the mode.
    QTest::mouseClick(card(1), Qt::LeftButton, {}, restOf(card(1)));
    QCOMPARE(selection.selectedIds, (QSet<qint64>{ids[0], ids[1]}));
    QTest::mouseClick(card(0), Qt::LeftButton, {}, restOf(card(0)));
    QTest::mouseClick(card(1), Qt::LeftButton, {}, restOf(card(1)));
    QVERIFY(!selection.isSelectionMode);
    QVERIFY(selection.selectedIds.isEmpty());
    QTRY_COMPARE(screen->cards().size(), 3);
    QCOMPARE(visibleChecks(screen), 0);
    QVERIFY(!card(0)->isSelected() && !card(1)->isSelected());

    // Out of selection mode a tap on the row opens and closes it, and selects nothing.
    QTest::mouseClick(card(2), Qt::LeftButton, {}, restOf(card(2)));
    QVERIFY(card(2)->isExpanded());
    QTest::mouseClick(card(2), Qt::LeftButton, {}, restOf(card(2)));
    QVERIFY(!card(2)->isExpanded());
    QVERIFY(!selection.isSelectionMode);
    // A tap on the title opens the sheet of the line's sale and leaves the row as it is.
    QTest::mouseClick(card(2), Qt::LeftButton, {}, titleOf(card(2)));
    QTRY_VERIFY(BottomSheet::openIn(screen));
    QVERIFY(!card(2)->isExpanded());
    QVERIFY(!selection.isSelectionMode);
  }

  // A further page adds its own cards and leaves the shown ones (and their marks) alone.
  void aFurtherPageIsAppended() {
    TestEnv env;
    const qint64 cart = Sql::insert("pos_carts", {{"user_id", 1}, {"quantity", 1}, {"name", "DH"}});
    SqlTransaction many;
    for (int i = 0; i < CartItemModel::kPageSize + 30; ++i)
      Sql::insert("pos_cart_items", {{"cart_id", cart}, {"name", QStringLiteral("Dòng %1").arg(i)}, {"quantity", 1}});
    many.commit();
    Navigator nav{PosCartRoutes::routes()};
    nav.resize(700, 600);
    nav.show();
    nav.pushNamed("/pos-cart-search");
    auto* screen = qobject_cast<CartSearchScreen*>(nav.topPage()->screen());
    QTRY_COMPARE(screen->cards().size(), CartItemModel::kPageSize);
    screen->_toggleSelection(screen->viewModel()->items.first().id.value_or(0));
    QTRY_COMPARE(screen->cards().size(), CartItemModel::kPageSize);  // built anew with check boxes
    ExpandableCard* first = screen->cards().first();
    QVERIFY(first->isSelected());
    // The page is asked for once every card of the first is built, when its end is in view.
    screen->list()->verticalScrollBar()->setValue(screen->list()->verticalScrollBar()->maximum());
    QTRY_COMPARE(screen->cards().size(), CartItemModel::kPageSize + 30);
    QCOMPARE(screen->cards().first(), first);
    QVERIFY(first->isSelected());
    QVERIFY(screen->cards().last()->findChild<QCheckBox*>("selectCheckBox")->isVisibleTo(screen));
  }
};

POS_TEST(CartSearchScreenTest)
#include "cart_search_screen_test.moc"
