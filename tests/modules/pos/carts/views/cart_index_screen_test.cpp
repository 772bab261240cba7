/*
 * Widget tests of the cart routes: each slot opens a route in a Navigator, waits for the view
 * model's first page, then drives cards, chips, dialogs and menus through clicks, emitted signals
 * or the screen's own hooks such as _loadDatas and noteEditorAnswer. Checks read what is visible,
 * how cards are framed or marked, and what ends up in the database or at FakeServer. addSale seeds
 * one sale with one line, optionally with a guest and a server id.
 */
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QWidgetAction>

#include "config/app_setting_helper.h"
#include "config/secure_store.h"
#include "config/sql.h"
#include "config/translations.h"
#include "modules/pos/carts/pos_cart_routes.h"
#include "modules/pos/carts/viewmodels/cart_item_view_model.h"
#include "modules/pos/carts/viewmodels/cart_view_model.h"
#include "modules/pos/carts/views/cart_search_screen.h"
#include "modules/pos/carts/views/index_screen.h"
#include "modules/pos/carts/widgets/cart_detail_view.h"
#include "modules/pos/carts/widgets/cart_lines_card.h"
#include "modules/pos/carts/widgets/shipping_status_menu.h"
#include "modules/pos/carts/widgets/turning_icon_button.h"
#include "modules/pos/guest/widgets/guest_modal.h"
#include "modules/pos/widgets/expandable_card.h"
#include "modules/pos/widgets/paged_card_list.h"
#include "modules/pos/widgets/list_actions.h"
#include "support/fake_server.h"
#include "ui/bottom_sheet.h"
#include "support/test_env.h"
#include "support/test_registry.h"
#include "ui/navigator.h"

// The sales list, the shipping status menu and the line search on their main paths.
class CartIndexScreenTest : public QObject {
  Q_OBJECT

  static qint64 addSale(const QString& status, std::optional<qint64> guestId = std::nullopt, double total = 100,
                        double cost = 60, std::optional<qint64> serverId = std::nullopt,
                        const QString& line = QStringLiteral("Ốp lưng")) {
    // final_total equals total here, so no VAT figure comes from the seed.
    QVariantMap row{{"user_id", 1}, {"quantity", 1}, {"status", status}, {"total", total}, {"total_cost", cost},
                    {"final_total", total}, {"name", "DH"}, {"created_at", "2024-03-05 10:00:00"}};
    if (guestId) row.insert("guest_id", *guestId);
    // id_backend is the server id that the bulk delete sends.
    if (serverId) row.insert("id_backend", *serverId);
    const qint64 id = Sql::insert("pos_carts", row);
    Sql::insert("pos_cart_items", {{"cart_id", id}, {"name", line}, {"search_slug", AppSettingHelper::createSearchSlug(line)},
                                   {"quantity", 1}, {"price", total}});
    return id;
  }

  // The navigator is built with the cart routes; screen and vm are filled in by open.
  struct Screen {
    Navigator nav{PosCartRoutes::routes()};
    carts::IndexScreen* screen = nullptr;
    CartViewModel* vm = nullptr;
  };
  static void open(Screen& s, const QVariantMap& arguments = {}) {
    s.nav.resize(800, 700);
    s.nav.show();
    s.nav.pushNamed("/pos-cart", arguments);
    s.screen = qobject_cast<carts::IndexScreen*>(s.nav.topPage()->screen());
    s.vm = s.screen->viewModel();
    // open waits until the first page is in, so every slot starts from loaded carts.
    QTRY_VERIFY(!s.vm->carts.isEmpty());
  }
  template <typename T>
  static QList<T*> visible(QWidget* root, const QString& name) {
    // findChildren also returns hidden widgets; only the visible ones are kept, so closed panels
    // and hidden chips don't count.
    QList<T*> found;
    for (T* w : root->findChildren<T*>(name))
      if (w->isVisible()) found << w;
    return found;
  }

 private Q_SLOTS:
  void routeSaleIsFramedOpenedAndScrolledTo() {
    TestEnv env;
    env.setSetting("enable_tax", "1");
    for (int i = 0; i < 25; ++i) addSale(QStringLiteral("paid"));
    Screen s;
    // Ids run 1 to 25 and the list is newest first, so id 23 sits at index 2.
    open(s, {{"cartId", 23}, {"sentInvoice", true}});  // third newest: index 2
    QVERIFY(s.screen->vatHighlight);
    QTRY_COMPARE(visible<QWidget>(s.screen, "cartDetailPanel").size(), 1);
    // The expected offset 2 × 140 puts the route sale's card at the top of the list.
    QTRY_COMPARE(s.screen->list()->verticalScrollBar()->value(), 2 * 140);
    int framed = 0;
    for (ExpandableCard* card : s.screen->cards())
      if (card->isFramed()) {
        ++framed;
        QCOMPARE(card->property("cartId").toLongLong(), 23);
        QVERIFY(card->isExpanded());
      }
    QCOMPARE(framed, 1);

    // Its e-invoice button is red and turned; pressing any e-invoice button turns it back
    // over 600 ms, and it stays at rest.
    QTRY_VERIFY(s.screen->enableTax);
    QPointer<TurningIconButton> invoice;
    TurningIconButton* other = nullptr;
    for (ExpandableCard* card : s.screen->cards()) {
      auto* button = card->body()->findChild<TurningIconButton*>("invoiceButton");
      QVERIFY(button);
      if (card->isFramed()) invoice = button;
      else if (!other) other = button;
    }
    QVERIFY(invoice && other);
    QVERIFY(invoice->isMarked() && !other->isMarked());
    // A marked button is fully turned, at 1.0.
    QCOMPARE(invoice->turns(), 1.0);
    other->click();
    QVERIFY(!s.screen->vatHighlight);
    // The QPointer guards against the framed card's button being rebuilt while the click is
    // handled.
    if (invoice) {
      QVERIFY(!invoice->isMarked());
      QVERIFY(invoice->turns() > 0.5);  // turning back, not jumping
      QTRY_COMPARE(invoice->turns(), 0.0);
    }

    // A sale beyond the first page is neither opened nor scrolled to.
    Screen far;
    // Id 2 is the 24th newest, past the first page of 20.
    open(far, {{"cartId", 2}});
    QTest::qWait(50);
    QVERIFY(visible<QWidget>(far.screen, "cartDetailPanel").isEmpty());
    QCOMPARE(far.screen->list()->verticalScrollBar()->value(), 0);
  }

  // Every card carries several icons: painting two pages of them, opened and closed, and
  // dropping them again must neither crash nor draw an icon per button.
  void cardsPaintedAndRebuilt() {
    TestEnv env;
    // Paid and debt sales alternate, so both kinds of card are painted.
    for (int i = 0; i < 30; ++i) addSale(i % 2 ? QStringLiteral("paid") : QStringLiteral("debt"));
    Screen s;
    open(s);
    QVERIFY(!s.nav.grab().isNull());
    const QPointer<ExpandableCard> first = s.screen->cards().first();
    // Scrolling to the bottom loads the second page of 10.
    s.screen->list()->verticalScrollBar()->setValue(s.screen->list()->verticalScrollBar()->maximum());
    QTRY_COMPARE(s.vm->carts.size(), 30);
    QTRY_COMPARE(s.screen->cards().size(), 30);
    QVERIFY(first && s.screen->cards().first() == first);  // the second page only adds its cards
    for (ExpandableCard* card : s.screen->cards()) card->setExpanded(true, false);
    QVERIFY(!s.nav.grab().isNull());
    // A reload shows the first page again, 20 cards.
    s.screen->_loadDatas();
    QTRY_COMPARE(s.screen->cards().size(), 20);
    QVERIFY(!s.nav.grab().isNull());
  }

  void customerRouteThenChip() {
    TestEnv env;
    for (int i = 0; i < 3; ++i) addSale(QStringLiteral("paid"), 9);
    for (int i = 0; i < 2; ++i) addSale(QStringLiteral("paid"), 7);
    Screen s;
    // "x" is not a number, so no route sale is set, while guest 7 filters the list to its 2 sales.
    open(s, {{"guestId", 7}, {"cartId", "x"}});
    QVERIFY(!s.screen->routeCartId);
    QCOMPARE(s.vm->carts.size(), 2);
    QList<QPushButton*> chips;
    QTRY_COMPARE((chips = visible<QPushButton>(s.screen, "paidChipButton")).size(), 1);
    QTest::mouseClick(chips.first(), Qt::LeftButton);
    QTRY_COMPARE(s.vm->carts.size(), 5);  // the chip loads every customer's sales
    QTRY_VERIFY(visible<QPushButton>(s.screen, "paidChipButton").value(0) &&
                visible<QPushButton>(s.screen, "paidChipButton").first()->property("selected").toBool());
    s.screen->_loadDatas();  // the screen's own reload keeps the route's customer
    QCOMPARE(s.vm->carts.size(), 2);
  }

  void selectionDeletedWithItsServerId() {
    TestEnv env;
    FakeServer server;
    server.reply("/api/cart/bulk-action", 200, "{}");
    env.setInstallSettings({{"pos_api_base_url", server.baseUrl()}});
    SecureStore::instance().write("token_pos", JsonUtil::dump(Json{{"access_token", "tok"}, {"expires_at", 1}}));
    // is_online set to "1" is what makes isOnline true and the delete call the server.
    env.setSetting("is_online", "1");
    addSale(QStringLiteral("paid"));
    // Only sale a has a server id, 70; b is a draft without one, so the request lists 70 alone.
    const qint64 a = addSale(QStringLiteral("paid"), std::nullopt, 100, 60, 70);
    const qint64 b = addSale(QStringLiteral("draft"));
    Screen s;
    open(s);
    QTRY_VERIFY(s.screen->isOnline);
    for (qint64 id : {a, b}) {
      ExpandableCard* card = nullptr;
      QTRY_VERIFY(([&] {
        for (ExpandableCard* c : s.screen->cards())
          if (c->property("cartId").toLongLong() == id) card = c;
        return card != nullptr;
      })());
      // A long press enters selection mode and adds that card's sale.
      Q_EMIT card->longPressed();
    }
    QCOMPARE(s.screen->selection.selectedIds, QSet<qint64>({a, b}));
    QVERIFY(s.screen->selection.isSelectionMode);
    QVERIFY(s.screen->listActions()->canDelete());
    s.screen->deleteSelected();
    QDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = s.screen->window()->findChild<QDialog*>("confirmDialog")) && dialog->isVisible());
    QVERIFY(dialog->findChildren<QLabel*>().size() > 0);
    bool counted = false;
    for (QLabel* l : dialog->findChildren<QLabel*>())
      if (l->text() == translate("delete") + " 2 " + translate("items")) counted = true;
    QVERIFY(counted);
    QTest::mouseClick(dialog->findChild<QPushButton*>("confirmYes"), Qt::LeftButton);
    // Both selected sales are deleted, one remains, and the selection is cleared.
    QTRY_COMPARE(s.vm->carts.size(), 1);
    QVERIFY(!s.screen->selection.isSelectionMode);
    QVERIFY(s.screen->selection.selectedIds.isEmpty());
    QCOMPARE(server.requests().size(), 1);
    QCOMPARE(server.lastRequest().body, QByteArray(R"({"ids":[70],"action":"delete"})"));
  }

  // A closed card has no panel yet; opening builds it from the sale as loaded. The line
  // view's cards paint their tint and frame themselves, with no style sheet of their own.
  void panelsBuiltOnOpeningAndLineCardsPainted() {
    TestEnv env;
    addSale(QStringLiteral("paid"), std::nullopt, 100, 60, std::nullopt, QStringLiteral("Sạc nhanh"));
    const qint64 routeSale = addSale(QStringLiteral("paid"));
    Screen s;
    open(s, {{"cartId", routeSale}});
    QTRY_COMPARE(s.screen->cards().size(), 2);
    ExpandableCard* older = s.screen->cards().last();
    // The older card is closed and has no detail panel until it is tapped.
    QVERIFY(!older->findChild<CartDetailView*>());
    Q_EMIT older->tapped();
    auto* panel = older->findChild<CartDetailView*>();
    QVERIFY(panel);
    QStringList texts;
    for (QLabel* label : panel->findChildren<QLabel*>()) texts << label->text();
    QVERIFY2(texts.join('|').contains(QStringLiteral("Sạc nhanh")), qPrintable(texts.join('|')));

    // The items toggle switches the list to line cards; the older sale, routeSale - 1, is then
    // selected.
    s.screen->findChild<QToolButton*>("itemsToggleButton")->click();
    s.screen->_toggleSelection(routeSale - 1, std::nullopt);
    QList<CartLinesCard*> lineCards;
    for (QWidget* row : s.screen->list()->rowWidgets())
      if (auto* card = qobject_cast<CartLinesCard*>(row)) lineCards << card;
    QCOMPARE(lineCards.size(), 2);
    for (CartLinesCard* card : lineCards) {
      QVERIFY(card->styleSheet().isEmpty());
      const bool isRouteSale = card->property("cartId").toLongLong() == routeSale;
      // The route sale is framed and the other one is selected, never both.
      QCOMPARE(card->isFramed(), isRouteSale);
      QCOMPARE(card->isSelected(), !isRouteSale);
    }
    QVERIFY(!s.nav.grab().isNull());
  }

  void customerRowOpensTheCustomerSheet() {
    TestEnv env;
    // The guest row links the sale to the sheet; the modal must show that same guest's id.
    const qint64 guest = Sql::insert("pos_guests", {{"name", "Chị Lan"}, {"name_sort", "Lan"}});
    addSale(QStringLiteral("paid"), guest);
    Screen s;
    open(s);
    QTRY_COMPARE(s.screen->cards().size(), 1);
    ExpandableCard* card = s.screen->cards().first();
    Q_EMIT card->tapped();
    QVERIFY(card->isExpanded());
    auto* row = card->findChild<QLabel*>("guestLabel");
    QVERIFY(row);
    QTest::mouseClick(row, Qt::LeftButton);
    BottomSheet* sheet = nullptr;
    QTRY_VERIFY((sheet = BottomSheet::openIn(s.screen)));
    auto* modal = qobject_cast<GuestModal*>(sheet->content());
    QVERIFY(modal);
    QCOMPARE(modal->customer().id.value_or(0), guest);
  }

  void negativeProfitIsRedAndATapHidesThePanel() {
    TestEnv env;
    // Cost 150 over total 100 gives a profit of −50, shown in red.
    addSale(QStringLiteral("paid"), std::nullopt, 100, 150);
    Screen s;
    open(s);
    QList<QLabel*> profit;
    // The sums arrive after the page.
    QTRY_VERIFY((profit = visible<QLabel>(s.screen, "total_profitFigure")).size() == 1 &&
                profit.first()->property("amountColor").toString() == QStringLiteral("#d32f2f"));
    // enable_tax is not set here, so no VAT figure appears.
    QVERIFY(visible<QLabel>(s.screen, "total_vatFigure").isEmpty());  // tax off
    QTest::mouseClick(profit.first(), Qt::LeftButton);
    // Tapping a figure hides the stats panel, and a reload keeps it hidden.
    QTRY_VERIFY(!s.screen->findChild<QWidget*>("statsPanel")->isVisible());
    s.screen->_loadDatas();
    QVERIFY(!s.screen->findChild<QWidget*>("statsPanel")->isVisible());
  }

  void noteEditorCallsOnlyOnAChange() {
    TestEnv env;
    const qint64 id = addSale(QStringLiteral("paid"));
    // updated_at is set to "before" so any write to the row can be seen.
    Sql::exec("UPDATE pos_carts SET note = 'Giao chiều', updated_at = 'before'");
    Screen s;
    open(s);
    const CartModel cart = s.vm->carts.first();
    // The same note with extra spaces, and an empty answer, both leave the row unwritten.
    for (const QString& answer : {QStringLiteral("  Giao chiều "), QString()}) {
      s.screen->noteEditorAnswer = [answer](const QString&) { return answer; };
      s.screen->_editCartNote(cart);
      QCOMPARE(Sql::scalar("SELECT updated_at FROM pos_carts").toString(), QStringLiteral("before"));
    }
    s.screen->noteEditorAnswer = [](const QString&) { return QStringLiteral(" Giao sáng "); };
    s.screen->_editCartNote(cart);
    // A changed answer is stored trimmed.
    QCOMPARE(*CartModel::find(id)->note, QStringLiteral("Giao sáng"));
  }

  void shippingMenuFallback() {
    TestEnv env;
    QStringList chosen;
    // "lost" is not a known status, so the tooltip says not found and no menu entry is marked.
    ShippingStatusMenu unknown("lost", [&](const QString& v) { chosen << v; });
    QCOMPARE(unknown.toolTip(), translate("shipping_status_not_found"));
    QMenu* menu = unknown.buildMenu();
    QCOMPARE(menu->actions().size(), 8);
    for (QAction* a : menu->actions()) QVERIFY(!a->property("marked").toBool());
    menu->actions().first()->trigger();
    // The first of the 8 entries is "packed".
    QCOMPARE(chosen, QStringList{"packed"});

    ShippingStatusMenu delivered("delivered", [&](const QString& v) { chosen << v; });
    QCOMPARE(delivered.toolTip(), translate("delivered"));
    QMenu* second = delivered.buildMenu();
    // "delivered" is the fourth entry and is marked as the current one.
    QVERIFY(second->actions().at(3)->property("marked").toBool());
    second->actions().at(3)->trigger();  // the current entry still calls back
    QCOMPARE(chosen.last(), QStringLiteral("delivered"));
  }

  void lineSearchWithAKeyword() {
    TestEnv env;
    addSale(QStringLiteral("paid"), std::nullopt, 100, 60, std::nullopt, QStringLiteral("Sạc nhanh"));
    addSale(QStringLiteral("paid"), std::nullopt, 100, 60, std::nullopt, QStringLiteral("Ốp lưng"));
    Navigator nav{PosCartRoutes::routes()};
    nav.resize(700, 600);
    nav.show();
    // The keyword passed to the route fills the search field and runs the first search.
    nav.pushNamed("/pos-cart-search", {{"keyword", "Sạc"}});
    auto* screen = qobject_cast<CartSearchScreen*>(nav.topPage()->screen());
    QTRY_COMPARE(screen->viewModel()->items.size(), 1);
    QCOMPARE(screen->searchField()->text(), QStringLiteral("Sạc"));
    QCOMPARE(screen->viewModel()->items.first().name, QStringLiteral("Sạc nhanh"));
    screen->searchField()->setText("   ");
    // Input of blanks only is ignored and the old keyword stays.
    screen->submit();  // blanks do nothing
    QCOMPARE(screen->viewModel()->keyword, QStringLiteral("Sạc"));
    screen->searchField()->setText(" Ốp ");
    screen->submit();  // handed on as typed
    // Any other input is handed on untrimmed, exactly as typed.
    QCOMPARE(screen->viewModel()->keyword, QStringLiteral(" Ốp "));
  }
};

POS_TEST(CartIndexScreenTest)
#include "cart_index_screen_test.moc"
