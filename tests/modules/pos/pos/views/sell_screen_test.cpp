#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "config/app_setting_helper.h"
#include "config/sql.h"
#include "modules/pos/carts/models/cart_model.h"
#include "modules/pos/carts/viewmodels/add_cart_view_model.h"
#include "modules/pos/pos/pos_routes.h"
#include "modules/pos/pos/viewmodels/sell_search_model.h"
#include "modules/pos/pos/views/sell_screen.h"
#include "modules/pos/pos/widgets/adv_strip.h"
#include "modules/pos/pos/widgets/cart_summary_view.h"
#include "modules/pos/pos/widgets/cart_table_view.h"
#include "modules/pos/widgets/code_input_field.h"
#include "support/key_script.h"
#include "support/program_window.h"
#include "support/test_env.h"
#include "support/test_registry.h"
#include "support/user_input.h"
#include "ui/navigator.h"
#include "ui/snack_bar.h"

namespace {

// "Ốp lưng" (unit "Cái"): variants "Đen" stock 5, "Trắng" stock 3, "Vàng" stock 0.
// "Ốp mỏng": one variant stock 0. "Ốp dẻo": one variant stock 2. Each variant costs 100
// (purchase price 60).
void catalogue() {
  Sql::insert("pos_units", {{"name", "Cái"}, {"name_short", "c"}});
  auto product = [](const QString& name, const QString& sku, const QVariant& unit) {
    return Sql::insert("pos_products", {{"name", name}, {"sku", sku}, {"search_slug", AppSettingHelper::createSearchSlug(name)}, {"unit_id", unit}});
  };
  auto variant = [](qint64 productId, const QString& name, int stock) {
    const qint64 id = Sql::insert("pos_product_variants",
                                  {{"product_id", productId}, {"name", name}, {"price_in", 60}, {"price", 100}});
    Sql::insert("pos_inventory_movements", {{"product_id", productId}, {"variant_id", id}, {"quantity", stock}});
  };
  const qint64 a = product("Ốp lưng", "OPL", 1);
  variant(a, "Đen", 5);
  variant(a, "Trắng", 3);
  variant(a, "Vàng", 0);
  variant(product("Ốp mỏng", "OPM", 1), "", 0);
  variant(product("Ốp dẻo", "OPD", 1), "", 2);
}

// "Cáp sạc nhanh" (code CAP1M, stock 10) and "Cáp sạc" (code CAPSAC, stock 5), one
// variant each, made as the product form makes them.
void cables() {
  for (const auto& [name, stock] : {std::pair{QStringLiteral("Cáp sạc nhanh"), 10}, std::pair{QStringLiteral("Cáp sạc"), 5}}) {
    const QString sku = name == QStringLiteral("Cáp sạc") ? QStringLiteral("CAPSAC") : QStringLiteral("CAP1M");
    const qint64 id = Sql::insert("pos_products",
                                  {{"name", name}, {"sku", sku}, {"search_slug", AppSettingHelper::createSearchSlug(name)}});
    const qint64 variant =
        Sql::insert("pos_product_variants", {{"product_id", id}, {"name", ""}, {"price_in", 30000}, {"price", 50000}});
    Sql::insert("pos_inventory_movements", {{"product_id", id}, {"variant_id", variant}, {"quantity", stock}});
  }
}

// Goods of one variant each, sold by their code, 5 in stock at 100 000.
void goodsByCode(std::initializer_list<std::pair<const char*, const char*>> goods) {
  for (const auto& [name, sku] : goods) {
    const qint64 id = Sql::insert("pos_products", {{"name", QString::fromUtf8(name)}, {"sku", sku},
                                                   {"search_slug", AppSettingHelper::createSearchSlug(QString::fromUtf8(name))}});
    const qint64 variant =
        Sql::insert("pos_product_variants", {{"product_id", id}, {"name", ""}, {"price_in", 60000}, {"price", 100000}});
    Sql::insert("pos_inventory_movements", {{"product_id", id}, {"variant_id", variant}, {"quantity", 5}});
  }
}

// Besides the cables: "Pin dự phòng" sold by its EAN-13 (8934567890123), "Giá đỡ" coded
// GIADO (a code that starts as "Ghi nợ" does) and "Ốp iPhone" coded IP.
void moreGoods() { goodsByCode({{"Pin dự phòng", "8934567890123"}, {"Giá đỡ", "GIADO"}, {"Ốp iPhone", "IP"}}); }

// Codes whose tail is another product's code, as a shop's catalogue has them: a scan cut
// short sells the wrong goods. "Sạc dự phòng" 8930012345678 (its "00" a doubled digit)
// ends in "Kính cường lực" 12345678; "Pin dự phòng" 8934567890123 (moreGoods) cut after
// its fifth digit leaves "Dán màn hình" 67890123.
void goodsWithTailCodes() {
  goodsByCode({{"Sạc dự phòng", "8930012345678"}, {"Kính cường lực", "12345678"}, {"Dán màn hình", "67890123"}});
}

int quantityIn(const AddCartViewModel* cart, const QString& name) {
  for (const CartItemModel& line : cart->items)
    if (line.name.trimmed() == name) return line.quantity;
  return 0;
}

// Picks the entry `data` of a list with the mouse: a click opens it, a click on the entry
// picks it, as a cashier's hand does (not faster than a double click: the list ignores a
// release that quick after it opened).
void pickWithTheMouse(UserInput& input, QComboBox* list, const QVariant& data) {
  input.click(list);
  QTRY_VERIFY(list->view()->isVisible());
  QTest::qWait(QApplication::doubleClickInterval() + 50);
  const QModelIndex entry = list->model()->index(list->findData(data), 0);
  // An entry may be laid out wider than the pop-up shows it: the click lands on its visible part.
  QWidget* viewport = list->view()->viewport();
  input.click(viewport, QPoint(viewport->width() / 2, list->view()->visualRect(entry).center().y()));
  QTRY_VERIFY(!list->view()->isVisible());
  QTRY_COMPARE(list->currentData(), data);
}

struct Rig {
  Navigator nav;
  QStringList opened;
  QList<QVariantMap> openedArgs;
  explicit Rig(const QVariantMap& arguments = {}) : nav(routes(this)) {
    nav.resize(1200, 800);
    nav.show();
    nav.pushNamed("/pos", arguments);
  }
  static RouteTable routes(Rig* rig) {
    RouteTable table = PosRoutes::routes();
    table.insert("/pos-cart", [rig](RouteContext& ctx) -> QWidget* {
      rig->opened << ctx.name();
      rig->openedArgs << ctx.arguments();
      return new QWidget;
    });
    return table;
  }
  SellScreen* screen() { return qobject_cast<SellScreen*>(nav.pageAt(0)->screen()); }
  AddCartViewModel* cart() { return nav.pageAt(0)->scope()->read<AddCartViewModel>(); }
  void ready() { QTRY_VERIFY(screen()->settingsRead()); }
  // Types `text` and waits for the search's answer from its worker.
  void type(const QString& text) {
    screen()->codeInput()->controller()->setText(text);
    screen()->search(text);
    QTRY_VERIFY(!screen()->resultsModel()->isBusy());
  }
  // Key by key into the code input, `gapMs` apart on its clock (a scanner: a few ms; a
  // person: a few hundred). The event loop does not turn: the pause that the keys started
  // is still the test's to fire before any real timer can.
  void keys(const QString& text, qint64 gapMs) {
    CodeInputField* field = screen()->codeInput();
    field->setClock([this, gapMs] { return clock += gapMs; });
    for (QChar ch : text) QTest::sendKeyEvent(QTest::Click, field->controller(), Qt::Key_unknown, QString(ch), {});
  }
  // A scanner's code and its Enter, a few ms a key, sent where the keyboard is: a scanner
  // cannot aim at a field.
  void scan(const QString& code) {
    screen()->codeInput()->setClock([this] { return clock += 3; });
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &nav;
    QTest::keyClicks(target, code);
    QTest::keyClick(target, Qt::Key_Return);
  }
  // Shown and active, the code input holding the keyboard, as when the till opens.
  void activate() {
    QApplication::setActiveWindow(&nav);
    QVERIFY(QTest::qWaitForWindowActive(&nav));
    QTRY_VERIFY(screen()->codeInput()->isVisible());  // made with the settings, shown a turn later
    screen()->codeInput()->controller()->setFocus();
    QTRY_VERIFY(screen()->codeInput()->controller()->hasFocus());
  }
  // Settled and active with the keyboard in the code input, its clock the user input's.
  void byHand() {
    ready();
    activate();
    screen()->codeInput()->setClock(input.clock());
    input.settle();
  }
  int quantityOf(const QString& name) { return quantityIn(cart(), name); }
  UserInput input;
  qint64 clock = 1'000'000;
};

QDialog* visibleDialog(const char* name) {
  for (QWidget* w : QApplication::allWidgets())
    if (w->objectName() == QLatin1String(name) && w->isVisible()) return qobject_cast<QDialog*>(w);
  return nullptr;
}

}  // namespace

class SellScreenTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void searchTapAndPicker() {
    TestEnv env;
    catalogue();
    // The till's own place only: the other place's advertisement stays off the strip.
    Sql::insert("advs", {{"name", "a"}, {"object_model", "POS"}, {"object_id", "1"}, {"description", "<b>Giảm giá 10% hôm nay</b>"}});
    Sql::insert("advs", {{"name", "b"}, {"object_model", "Category"}, {"object_id", "2"}, {"description", "Diễn đàn điện thoại"}});
    Rig rig;
    rig.ready();
    SellScreen* s = rig.screen();
    QVERIFY(s->advHolder()->findChild<AdvStrip*>());
    QCOMPARE(s->advHolder()->findChild<AdvStrip*>()->cardCount(), 1);
    rig.type("Ốp");
    QVERIFY(s->showResults());
    QCOMPARE(s->searchResults().size(), 3);
    QCOMPARE(s->searchResults()[0].name, QStringLiteral("Ốp lưng"));  // stock 8 first
    QCOMPARE(s->searchResults()[2].name, QStringLiteral("Ốp mỏng"));
    rig.type("");
    QVERIFY(!s->showResults());

    // One variant in stock: one unit per tap, one line.
    for (int i = 0; i < 2; ++i) {
      rig.type("dẻo");
      s->tapResult(0);
      QVERIFY(!s->showResults());
      QVERIFY(s->codeInput()->controller()->text().isEmpty());
    }
    QTRY_COMPARE(rig.cart()->items.size(), 1);
    QTRY_COMPARE(rig.cart()->items[0].quantity, 2);
    // One variant without stock: nothing.
    rig.type("mỏng");
    s->tapResult(0);
    QTest::qWait(20);
    QCOMPARE(rig.cart()->items.size(), 1);

    // Several variants: the stock figure adds and stays, the name adds and closes.
    rig.type("lưng");
    s->tapResult(0);
    QDialog* picker = nullptr;
    QTRY_VERIFY((picker = visibleDialog("variantPicker")));
    QVERIFY(!picker->findChild<QWidget*>("variant_2")->isEnabled());  // stock 0
    auto tap = [&](const char* row, const char* cell) {
      auto* w = picker->findChild<QWidget*>(row)->findChild<QWidget*>(cell);
      QTest::mouseClick(w, Qt::LeftButton);
    };
    tap("variant_0", "variantStock");
    tap("variant_0", "variantStock");
    QVERIFY(picker->isVisible());
    tap("variant_1", "variantName");
    QTRY_VERIFY(!visibleDialog("variantPicker"));
    QCOMPARE(rig.cart()->items.size(), 3);
    QCOMPARE(rig.cart()->items[1].quantity, 2);
    QCOMPARE(rig.cart()->items[2].quantity, 1);
    QTRY_VERIFY(!s->advHolder()->findChild<AdvStrip*>());  // gone with the first subtotal
    rig.cart()->clear();
    QTest::qWait(20);
    QVERIFY(!s->advHolder()->findChild<AdvStrip*>());  // and stays gone
  }

  // More results than the list shows: it scrolls up and down, and its rows are as wide
  // as what is left beside the vertical scroll bar, so nothing scrolls sideways.
  void resultRowsFitTheListWidth() {
    TestEnv env;
    for (int i = 1; i <= 40; ++i) {
      const QString name = QStringLiteral("Ốp lưng %1").arg(i);
      const qint64 id = Sql::insert("pos_products", {{"name", name}, {"sku", QStringLiteral("OP%1").arg(i)},
                                                      {"search_slug", AppSettingHelper::createSearchSlug(name)}});
      Sql::insert("pos_product_variants", {{"product_id", id}, {"name", ""}, {"price_in", 60}, {"price", 100}});
    }
    Rig rig;
    rig.ready();
    rig.type("Ốp");
    auto* list = rig.screen()->findChild<QListView*>("searchResultList");
    QTRY_VERIFY(list->isVisible());
    QTRY_VERIFY(list->verticalScrollBar()->isVisible());
    QTest::qWait(50);  // a layout pass after the scroll bar came
    QVERIFY(!list->horizontalScrollBar()->isVisible());
    QCOMPARE(list->horizontalScrollBar()->maximum(), 0);
    QCOMPARE(list->visualRect(list->model()->index(0, 0)).width(), list->viewport()->width());
  }

  // Down and Up move the highlight from the code input and Enter picks the highlighted row
  // as a tap does; without a highlight Enter stays the code input's (a scanner ends a code
  // with it), and a recognised code closes the list and sells.
  void keyboardAndTapPickAResult() {
    TestEnv env;
    catalogue();
    Rig rig;
    rig.ready();
    SellScreen* s = rig.screen();
    QLineEdit* input = s->codeInput()->controller();
    rig.type("Ốp");  // lưng (stock 8), dẻo (2), mỏng (0)
    QVERIFY(s->resultList()->isVisible());
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}) QTest::keyClick(input, key);
    QCOMPARE(s->resultList()->currentIndex().row(), 1);
    QTest::keyClick(input, Qt::Key_Return);
    QVERIFY(!s->showResults());
    QVERIFY(!s->resultList()->isVisible());
    QVERIFY(input->text().isEmpty());
    QTRY_COMPARE(rig.cart()->items.size(), 1);
    QVERIFY(rig.cart()->items[0].name.startsWith(QStringLiteral("Ốp dẻo")));

    rig.type("lưng");
    QTest::keyClick(input, Qt::Key_Down);
    QTest::keyClick(input, Qt::Key_Enter);
    QDialog* picker = nullptr;
    QTRY_VERIFY((picker = visibleDialog("variantPicker")));
    picker->close();

    // A tap on the row itself: its handler has returned before the list is emptied.
    rig.type("dẻo");
    QListView* list = s->resultList();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
    QTRY_COMPARE(rig.cart()->items[0].quantity, 2);
    QVERIFY(!s->showResults());
    QVERIFY(!list->hasFocus());  // the next code still goes to the input

    // Typed code by code, each key a search; Enter finds the SKU: the input and the list
    // close, the searches still on their way are dropped, and the goods are sold.
    QTest::keyClicks(input, "OPD");
    QTest::keyClick(input, Qt::Key_Return);
    QVERIFY(input->text().isEmpty());
    QTest::qWait(100);
    QVERIFY(!s->showResults());
    QCOMPARE(rig.cart()->items.size(), 1);
    QCOMPARE(rig.cart()->items[0].quantity, 3);
  }

  // A scanner types its code a few milliseconds a key and ends it with Enter. The code
  // sells as a tap on its row would: one variant in stock goes into the cart (again at the
  // next scan), one out of stock is named in a notice, several open the picker, which
  // takes the keys; after it the next code goes to the input again.
  void scannedCodeSells() {
    TestEnv env;
    catalogue();
    const qint64 paper = Sql::insert("pos_products", {{"name", "Giấy nhiệt 80x45"}, {"sku", "K80X45"},
                                                      {"search_slug", "giay nhiet 80x45"}, {"unit_id", 1}});
    const qint64 roll = Sql::insert("pos_product_variants",
                                    {{"product_id", paper}, {"name", ""}, {"price_in", 4900}, {"price", 7000}});
    Sql::insert("pos_inventory_movements", {{"product_id", paper}, {"variant_id", roll}, {"quantity", 2}});
    Rig rig;
    rig.ready();
    SellScreen* s = rig.screen();
    QLineEdit* input = s->codeInput()->controller();
    input->setFocus();
    auto scan = [&](const char* code) {
      QTest::keyClicks(input, code, {}, 3);
      QTest::keyClick(input, Qt::Key_Return);
    };

    // The second scan is the supplier's form of the code the product form stored.
    for (const auto& [code, quantity] : {std::pair{"K80X45", 1}, std::pair{"k80-x45", 2}}) {
      scan(code);
      QCOMPARE(rig.cart()->items.size(), 1);
      QCOMPARE(rig.cart()->items[0].quantity, quantity);
      QCOMPARE(rig.cart()->items[0].variantId.value_or(0), roll);
      QVERIFY(input->text().isEmpty());
    }
    QTest::qWait(50);  // the searches of the code's keystrokes show nothing
    QVERIFY(!s->showResults());

    scan("OPM");
    QTRY_VERIFY(!SnackBar::visibleIn(&rig.nav).isEmpty());
    QCOMPARE(SnackBar::visibleIn(&rig.nav).last()->text(), QStringLiteral("Ốp mỏng: hết hàng"));
    QCOMPARE(rig.cart()->items.size(), 1);

    // Đen 5, Trắng 3, Vàng 0: the first is chosen, Down moves to Trắng and no further.
    scan("OPL");
    QPointer<QDialog> picker = visibleDialog("variantPicker");
    QVERIFY(picker);
    QTRY_COMPARE(QApplication::focusWidget(), picker.data());
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}) QTest::keyClick(QApplication::focusWidget(), key);
    QTRY_VERIFY(!picker);
    QCOMPARE(rig.cart()->items.size(), 2);
    QCOMPARE(rig.cart()->items[1].name, QStringLiteral("Ốp lưng Trắng"));
    QTRY_VERIFY(input->hasFocus());

    scan("OPL");
    picker = visibleDialog("variantPicker");
    QVERIFY(picker);
    QTRY_COMPARE(QApplication::focusWidget(), picker.data());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!picker);
    QCOMPARE(rig.cart()->items.size(), 2);
    QCOMPARE(rig.cart()->items[1].quantity, 1);
  }

  // A code typed at a person's pace waits a second before it sells; taking its result row
  // meanwhile (a tap, or Enter on the highlighted row) is the one unit, and the waiting
  // hand-over must not add a second.
  void resultTakenBeforeTheHandOverSellsOneUnit() {
    TestEnv env;
    cables();
    Rig rig;
    rig.ready();
    SellScreen* s = rig.screen();
    CodeInputField* field = s->codeInput();
    QListView* list = s->resultList();
    for (int gesture = 0; gesture < 2; ++gesture) {
      rig.keys("CAP1M", 200);
      QVERIFY(field->firePauseTimer());
      QVERIFY(field->isHandOverTimerActive());
      QTRY_VERIFY(list->isVisible());
      if (gesture == 0) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
      } else {
        QTest::keyClick(field->controller(), Qt::Key_Down);
        QTest::keyClick(field->controller(), Qt::Key_Return);
      }
      QTRY_VERIFY(!s->showResults());  // the tap is taken once its handler has returned
      QVERIFY(!field->fireHandOverTimer());
      QTRY_COMPARE(rig.cart()->items.size(), 1);
      QTRY_COMPARE(rig.cart()->items[0].quantity, gesture + 1);
    }
    QTest::qWait(50);
    QCOMPARE(rig.cart()->items[0].quantity, 2);
  }

  // A name typed to look goods up sells nothing, even where the product form would make
  // of it the code of a product ("cáp 1m" is CAP1M, "Cáp sạc" is CAPSAC), and whatever
  // fast changes a person's writing holds; the text stays as written for the next key.
  void typedNameIsASearch_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("text");
    QTest::newRow("typed") << QStringList{"200|k|cáp 1m"} << QStringLiteral("cáp 1m");
    QTest::newRow("typed with capitals") << QStringList{"200|k|Cáp sạc"} << QStringLiteral("Cáp sạc");
    for (const auto& [name, steps, text] : KeyScript::personsInput()) QTest::newRow(name) << steps << text;
  }
  void typedNameIsASearch() {
    QFETCH(QStringList, steps);
    QFETCH(QString, text);
    TestEnv env;
    cables();
    Rig rig;
    rig.ready();
    CodeInputField* field = rig.screen()->codeInput();
    field->setClock([&rig] { return rig.clock; });
    KeyScript::play(field->controller(), rig.clock, steps);
    QVERIFY(field->firePauseTimer());
    QTRY_VERIFY(!rig.screen()->resultsModel()->isBusy());
    QCOMPARE(field->controller()->text(), text);
    QVERIFY(!field->isHandOverTimerActive());
    QCOMPARE(field->controller()->text(), text);
    QVERIFY(!field->controller()->hasSelectedText());
    KeyScript::play(field->controller(), rig.clock, {"150|k|x"});
    QCOMPARE(field->controller()->text(), text + "x");
    QTest::qWait(50);
    QVERIFY(rig.cart()->items.isEmpty());
  }

  // A barcode scanner is a keyboard: after a tap on a result row, a line's plus or the
  // price link (its dialog closed), the next scan still reaches the code input and sells.
  void aTapLeavesTheKeyboardToTheScanner() {
    TestEnv env;
    cables();
    Rig rig;
    rig.ready();
    rig.activate();
    SellScreen* s = rig.screen();
    rig.keys("sạc", 200);
    QListView* list = s->resultList();
    QTRY_VERIFY(list->isVisible());
    QCOMPARE(s->searchResults()[0].name, QStringLiteral("Cáp sạc nhanh"));  // stock 10 first
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
    QTRY_COMPARE(rig.quantityOf("Cáp sạc nhanh"), 1);
    rig.scan("CAPSAC");
    QCOMPARE(rig.quantityOf("Cáp sạc"), 1);

    QTest::mouseClick(s->tableHolder()->findChild<QToolButton*>("plus_0"), Qt::LeftButton);
    QCOMPARE(rig.quantityOf("Cáp sạc nhanh"), 2);
    rig.scan("CAPSAC");
    QCOMPARE(rig.quantityOf("Cáp sạc"), 2);

    QTest::mouseClick(s->tableHolder()->findChild<QPushButton*>("price_0"), Qt::LeftButton);
    QDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = visibleDialog("cartLineDialog")));
    QTest::mouseClick(dialog->findChild<QPushButton*>("lineCancel"), Qt::LeftButton);
    QTRY_VERIFY(s->codeInput()->controller()->hasFocus());
    rig.scan("CAPSAC");
    QCOMPARE(rig.quantityOf("Cáp sạc"), 3);
    QCOMPARE(rig.cart()->items.size(), 2);
  }

  // The cashier looks through the results with Down, then scans the item in hand: its
  // keys change the text, so the row highlighted in the older list is no longer Enter's,
  // even before the new search answers. The scan typed behind the search word takes its
  // place: the scanned item is sold, the highlighted one is not.
  void aScanDropsTheHighlightedRow() {
    TestEnv env;
    cables();
    Rig rig;
    rig.ready();
    SellScreen* s = rig.screen();
    QLineEdit* input = s->codeInput()->controller();
    rig.keys("sạc", 200);
    QTRY_VERIFY(s->resultList()->isVisible());
    QTest::keyClick(input, Qt::Key_Down);
    QCOMPARE(s->resultList()->currentIndex().row(), 0);
    s->codeInput()->setClock([&rig] { return rig.clock += 3; });
    QTest::keyClicks(input, "CAPSAC");  // no event loop turn: the searches have not answered
    QVERIFY(!s->resultList()->currentIndex().isValid());
    QTest::keyClick(input, Qt::Key_Return);
    QCOMPARE(rig.quantityOf("Cáp sạc"), 1);
    QCOMPARE(rig.cart()->items.size(), 1);
    QVERIFY(input->text().isEmpty());
    QTest::keyClicks(input, "CAPSAC");
    QTest::keyClick(input, Qt::Key_Return);
    QCOMPARE(rig.quantityOf("Cáp sạc"), 2);
    QCOMPARE(rig.cart()->items.size(), 1);
  }

  // A scan the catalogue lacks leaves its code selected, so the next scan replaces it and
  // sells; a scanner that prints the code in another form sells too, with Enter or without.
  // A tap in the note and back to the code input selects the code again.
  void unknownScanLeavesTheNextScanFree() {
    TestEnv env;
    cables();
    Rig rig;
    rig.ready();
    rig.activate();
    SellScreen* s = rig.screen();
    CodeInputField* field = s->codeInput();
    QLineEdit* input = field->controller();
    auto quantity = [&] { return rig.cart()->items.isEmpty() ? 0 : rig.cart()->items[0].quantity; };

    rig.keys("8930000000001", 3);
    QTest::keyClick(input, Qt::Key_Return);
    QCOMPARE(input->selectedText(), QStringLiteral("8930000000001"));
    QVERIFY(SnackBar::visibleIn(&rig.nav).isEmpty());  // letters and digits: no word
    QTest::mouseClick(s->noteField(), Qt::LeftButton);
    QTRY_VERIFY(s->noteField()->hasFocus());
    QTest::mouseClick(input, Qt::LeftButton);
    QTRY_COMPARE(input->selectedText(), QStringLiteral("8930000000001"));
    rig.keys("cap-1m", 3);
    QTest::keyClick(input, Qt::Key_Return);
    QCOMPARE(quantity(), 1);
    QVERIFY(input->text().isEmpty());

    // Without Enter, after the pause.
    rig.keys("8930000000001", 3);
    QVERIFY(field->firePauseTimer());
    QCOMPARE(input->selectedText(), QStringLiteral("8930000000001"));
    rig.keys("CAP1M", 3);
    QVERIFY(field->firePauseTimer());
    QCOMPARE(quantity(), 2);
    QVERIFY(input->text().isEmpty());
    QVERIFY(!field->isHandOverTimerActive());
    QCOMPARE(rig.cart()->items.size(), 1);
  }

  // A scanner types into whatever has the keyboard. Wherever that is on the till, a scan
  // sells, and what the cashier set stays: the VAT rate and the payment method picked with
  // the mouse or reached by Tab, a note written by hand (with its cursor and the keyboard),
  // a search word typed before the item was scanned instead. Two items passed a moment
  // apart under a scanner with no end key sell both.
  void aScanSellsWhereverTheKeyboardIs_data() {
    QTest::addColumn<QString>("where");
    QTest::newRow("lists picked with the mouse") << "picked";
    QTest::newRow("VAT rate reached by Tab") << "vatRate";
    QTest::newRow("payment method reached by Tab") << "paymentMethod";
    QTest::newRow("note written by hand") << "note";
    QTest::newRow("behind a half-typed search") << "search";
    // A scanner set up without an end key, the next item passed a moment later.
    QTest::newRow("behind a half-typed search, two scans with no end key 250 ms apart") << "noEndKey";
  }
  void aScanSellsWhereverTheKeyboardIs() {
    QFETCH(QString, where);
    TestEnv env;
    env.setSetting("enable_tax", "1");
    env.setSetting("tax_rate", "10");
    env.setSetting("enable_payment_method", "1");
    cables();
    moreGoods();
    Rig rig;
    rig.byHand();
    SellScreen* s = rig.screen();
    UserInput& input = rig.input;
    auto list = [s](const char* name) { return s->summary()->findChild<QComboBox*>(name); };
    double rate = 10;
    QString method = QStringLiteral("cash");
    QWidget* keyboard = s->codeInput()->controller();
    if (where == "picked") {
      pickWithTheMouse(input, list("vatRate"), 8);
      pickWithTheMouse(input, list("paymentMethod"), QStringLiteral("banking"));
      rate = 8;
      method = QStringLiteral("banking");
    } else if (where == "vatRate" || where == "paymentMethod") {
      keyboard = list(qPrintable(where));
      keyboard->setFocus(Qt::TabFocusReason);
    } else if (where == "note") {
      keyboard = s->noteField();
      input.click(keyboard);
      input.type("giao sau", 150);
    } else {
      input.type("sac", 150);
    }
    input.settle();
    QTRY_VERIFY(keyboard->hasFocus());
    QCOMPARE(s->taxRate(), rate);
    QCOMPARE(s->paymentMethod(), method);

    // The summary is made anew with each sale; a list reached by Tab keeps the keyboard
    // in its new self.
    const QString keyboardName = keyboard->objectName();
    if (where == "noEndKey") {
      input.typeRuns({"8934567890123", "CAPSAC"}, 3, 250);
    } else {
      input.scan("8934567890123");
      QTRY_COMPARE(rig.quantityOf("Pin dự phòng"), 1);
      input.scan(where == "paymentMethod" || where == "picked" ? "GIADO" : "CAPSAC");
    }
    QTRY_COMPARE(rig.cart()->items.size(), 2);
    QCOMPARE(rig.quantityOf("Pin dự phòng"), 1);
    input.settle();
    QCOMPARE(s->taxRate(), rate);
    QCOMPARE(s->paymentMethod(), method);
    QCOMPARE(list("vatRate")->currentData().toDouble(), rate);
    QCOMPARE(list("paymentMethod")->currentData().toString(), method);
    QCOMPARE(s->noteField()->text(), where == "note" ? QStringLiteral("giao sau") : QString());
    QCOMPARE(s->noteField()->cursorPosition(), where == "note" ? 8 : 0);
    QTRY_VERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), keyboardName);
    QVERIFY(s->codeInput()->controller()->text().isEmpty());
    QCOMPARE(rig.cart()->items.size(), 2);
  }

  // A person's keys are not a scanner's, however fast some come: a held key repeats where
  // it is held as it repeats (after a desktop's delay as short as 100 ms, and with every
  // repeat stamped with the press's time as on Wayland), and an Enter right behind it
  // sells nothing; in the code input what is typed after a held key adds to it. An input
  // method's word comes in its place behind the blank typed before it, a Tab behind typed
  // words moves the keyboard, a quick one too, and a quick typist's first two letters are
  // typed text, not a code sold or selected ("ip" is a product's code, "iphone" is what
  // the cashier goes on to write, and IPHONE another product's code).
  void personsKeysAreNoScan_data() {
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("firstRepeatMs");
    QTest::addColumn<bool>("wayland");
    QTest::newRow("a held letter key in the note") << "note" << UserInput::kRepeatDelayMs << false;
    QTest::newRow("a held letter key in the note, 100 ms repeat delay") << "note" << 100 << false;
    QTest::newRow("a held letter key in the note, repeats stamped with the press's time") << "note" << 100 << true;
    QTest::newRow("a held digit in the code input") << "held" << 100 << false;
    QTest::newRow("a held digit in the code input, repeats stamped with the press's time") << "held" << 100 << true;
    QTest::newRow("an input method's word in the note") << "word" << 0 << false;
    QTest::newRow("a fast pair in the code input") << "code" << 0 << false;
    QTest::newRow("a Tab after the note's words") << "tab" << 0 << false;
    QTest::newRow("a quick Tab after a search in the code input") << "quickTab" << 0 << false;
  }
  void personsKeysAreNoScan() {
    QFETCH(QString, where);
    QFETCH(int, firstRepeatMs);
    QFETCH(bool, wayland);
    if (wayland && UserInput::throughX()) QSKIP("Wayland's keys are played offscreen");
    TestEnv env;
    cables();
    moreGoods();
    goodsByCode({{"iPhone cũ", "IPHONE"}});
    Rig rig;
    rig.byHand();
    SellScreen* s = rig.screen();
    CodeInputField* field = s->codeInput();
    UserInput& input = rig.input;
    if (wayland) input.playKeysOf(UserInput::Platform::Wayland);
    // Offscreen as many as were sent, all of them; under X as many as the server sent.
    auto allHeld = [](const QString& text, QChar key, int sent) {
      QCOMPARE(text, QString(text.size(), key));
      if (UserInput::throughX()) QVERIFY2(text.size() >= 3, qPrintable(text));
      else QCOMPARE(text.size(), sent);
    };
    if (where == "note") {
      input.click(s->noteField());
      const UserInput::Hold hold{20, firstRepeatMs, 30, Qt::Key_Return, 10};
      input.holdKey('a', hold, [&] { allHeld(s->noteField()->text(), 'a', hold.repeats + 1); });
      const QString held = s->noteField()->text();
      input.settle();
      allHeld(s->noteField()->text(), 'a', hold.repeats + 1);
      QVERIFY(s->noteField()->text().size() >= held.size());
      QVERIFY(s->noteField()->hasFocus());
    } else if (where == "held") {
      const UserInput::Hold hold{15, firstRepeatMs, 30};
      input.holdKey('0', hold, [&] { allHeld(field->controller()->text(), '0', hold.repeats + 1); });
      input.settle();
      QTRY_VERIFY(!field->isPauseTimerActive());
      const QString zeros = field->controller()->text();
      allHeld(zeros, '0', hold.repeats + 1);
      QVERIFY(!field->controller()->hasSelectedText());
      input.type("1", 500);
      input.settle();
      QCOMPARE(field->controller()->text(), zeros + "1");
    } else if (where == "word") {
      if (UserInput::throughX()) QSKIP("no input method on the test's X server");
      input.click(s->noteField());
      input.commit(QStringLiteral("giao"), 150);
      input.type(" ", 150);
      input.commit(QStringLiteral("sau"), 5);
      input.settle();
      QCOMPARE(s->noteField()->text(), QStringLiteral("giao sau"));
    } else if (where == "tab") {
      // A person's Tab moves the keyboard on, as it does everywhere.
      input.click(s->noteField());
      input.type("giao", 150);
      input.key(Qt::Key_Tab, 150);
      input.settle();
      QCOMPARE(s->noteField()->text(), QStringLiteral("giao"));
      QTRY_VERIFY(!s->noteField()->hasFocus());
    } else if (where == "quickTab") {
      // "ip" rolled over, the rest slow, the Tab 20 ms behind the "e".
      input.typeRuns({"ip", "h", "o", "n", "e\t"}, 20, 150);
      input.settle();
      QTRY_VERIFY(!field->controller()->hasFocus());
      field->firePauseTimer();  // unless its own timer ran first
      QVERIFY(!field->isHandOverTimerActive());
      QCOMPARE(field->controller()->text(), QStringLiteral("iphone"));
    } else {
      input.type("ip", 20);
      input.settle();
      field->firePauseTimer();  // unless its own timer ran first
      QVERIFY(!field->isPauseTimerActive());
      QVERIFY(!field->isHandOverTimerActive());
      QCOMPARE(field->controller()->text(), QStringLiteral("ip"));
      QVERIFY(!field->controller()->hasSelectedText());
      input.type("hone", 150);
      input.settle();
      QCOMPARE(field->controller()->text(), QStringLiteral("iphone"));
    }
    QVERIFY(rig.cart()->items.isEmpty());
  }

  // A scan is read by the scanner's own time, whatever the program and the platform make
  // of it: keys that come in the same millisecond (a doubled digit Qt on X takes for a key
  // repeat, also with the program busy between the two digits), a stall of the program
  // inside the scan (the rest of it waits in the queue, also past the moment a pause
  // falls due), a scanner's own pauses (after its 2nd or 5th key, around one key, before
  // its end key), a scanner that ends its codes with Tab or with nothing, and typing
  // before it: a search with quick pairs, a stray key, a word. The whole code is sold,
  // once, or shown in the code input when no product has it; never its tail, which is
  // another product's code, nor the text typed before it. The control that had the
  // keyboard keeps it and what the cashier set there: the note's words, the VAT rate
  // reached by Tab.
  void aScanIsTheWholeCodeOnce_data() {
    QTest::addColumn<QString>("where");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("gapMs");
    QTest::addColumn<QList<int>>("pausesAfter");
    QTest::addColumn<int>("stallMs");
    QTest::addColumn<int>("stallAfter");
    QTest::addColumn<int>("end");
    const QString doubled = QStringLiteral("8930012345678");
    const QString ean = QStringLiteral("8934567890123");
    const int enter = Qt::Key_Return;
    const int tab = Qt::Key_Tab;
    const int none = 0;
    const QList<int> straight;
    QTest::newRow("doubled digit, code input") << "code" << QStringList{} << doubled << 0 << straight << 0 << 0 << enter;
    QTest::newRow("doubled digit, note") << "note" << QStringList{} << doubled << 0 << straight << 0 << 0 << enter;
    // The program stops between the first "0" and the second, which X then flags as a repeat.
    QTest::newRow("doubled digit, busy between the two, code input") << "code" << QStringList{} << doubled << 0 << straight << 150 << 4 << enter;
    QTest::newRow("doubled digit, busy between the two, note") << "note" << QStringList{} << doubled << 0 << straight << 150 << 4 << enter;
    QTest::newRow("stall after the 5th key, code input") << "code" << QStringList{} << ean << 3 << straight << 150 << 5 << enter;
    QTest::newRow("stall after the 5th key, note") << "note" << QStringList{} << ean << 3 << straight << 150 << 5 << enter;
    // Longer than the pause after which the code input looks its text up.
    QTest::newRow("second-long stall after the 5th key, code input") << "code" << QStringList{} << ean << 3 << straight << 1000 << 5 << enter;
    QTest::newRow("ended by Tab, code input") << "code" << QStringList{} << doubled << 3 << straight << 0 << 0 << tab;
    QTest::newRow("ended by Tab, VAT rate reached by Tab") << "vatRate" << QStringList{} << ean << 3 << straight << 0 << 0 << tab;
    // The scanner itself pauses inside the code (a wireless one's hiccup, 80 ms).
    QTest::newRow("scanner's pause after the 5th key, code input") << "code" << QStringList{} << ean << 3 << QList<int>{5} << 0 << 0 << enter;
    QTest::newRow("scanner's pauses around one key, code input") << "code" << QStringList{} << ean << 3 << QList<int>{4, 5} << 0 << 0 << enter;
    QTest::newRow("scanner's pause after the 2nd key, Tab-ended, code input") << "code" << QStringList{} << ean << 3 << QList<int>{2} << 0 << 0 << tab;
    QTest::newRow("short code paused after its 2nd key, Tab-ended, code input") << "code" << QStringList{} << "cap-sac" << 3 << QList<int>{2} << 0 << 0 << tab;
    QTest::newRow("scanner's pause after the 5th key, note") << "note" << QStringList{} << ean << 3 << QList<int>{5} << 0 << 0 << enter;
    QTest::newRow("scanner's pause after the 2nd key, note") << "note" << QStringList{} << ean << 3 << QList<int>{2} << 0 << 0 << enter;
    // Its first digits would pick the 8% rate by themselves.
    QTest::newRow("scanner's pause after the 2nd key, Tab-ended, VAT rate reached by Tab") << "vatRate" << QStringList{} << ean << 3 << QList<int>{2} << 0 << 0 << tab;
    // Typed by hand a moment before the scan: "iphone" with one or two pairs rolled over
    // (20 ms apart), "sac", a stray key.
    const QStringList sac{"s", "a", "c"};
    QTest::newRow("search with a quick pair at the start, then a scan") << "code" << QStringList{"ip", "h", "o", "n", "e"} << ean << 3 << straight << 0 << 0 << enter;
    QTest::newRow("search with a quick pair at the start, then a Tab-ended scan") << "code" << QStringList{"ip", "h", "o", "n", "e"} << ean << 3 << straight << 0 << 0 << tab;
    QTest::newRow("search with a quick pair in the middle, then a scan") << "code" << QStringList{"i", "ph", "o", "n", "e"} << ean << 3 << straight << 0 << 0 << enter;
    QTest::newRow("search with two quick pairs, then a Tab-ended scan") << "code" << QStringList{"ip", "h", "on", "e"} << ean << 3 << straight << 0 << 0 << tab;
    QTest::newRow("typed text, then a scan paused after its 5th key") << "code" << sac << ean << 3 << QList<int>{5} << 0 << 0 << enter;
    QTest::newRow("typed text, then a Tab-ended scan paused after its 5th key") << "code" << sac << ean << 3 << QList<int>{5} << 0 << 0 << tab;
    QTest::newRow("a stray key, then a scan") << "code" << QStringList{"i"} << ean << 3 << straight << 0 << 0 << enter;
    QTest::newRow("typed text, then a scan with no end key") << "code" << sac << ean << 3 << straight << 0 << 0 << none;
    // A scanner set up without an end key, or pausing before it as it may anywhere.
    const QList<int> lateEnd{int(ean.size())};
    QTest::newRow("no end key, note") << "note" << QStringList{} << ean << 3 << straight << 0 << 0 << none;
    QTest::newRow("scanner's pause after the 5th key, no end key, note") << "note" << QStringList{} << ean << 3 << QList<int>{5} << 0 << 0 << none;
    QTest::newRow("Enter after the scanner's pause, note") << "note" << QStringList{} << ean << 3 << lateEnd << 0 << 0 << enter;
    QTest::newRow("Tab after the scanner's pause, note") << "note" << QStringList{} << ean << 3 << lateEnd << 0 << 0 << tab;
    QTest::newRow("no end key, VAT rate reached by Tab") << "vatRate" << QStringList{} << ean << 3 << straight << 0 << 0 << none;
    QTest::newRow("Tab after the scanner's pause, VAT rate reached by Tab") << "vatRate" << QStringList{} << ean << 3 << lateEnd << 0 << 0 << tab;
    QTest::newRow("Tab after the scanner's pause, code input") << "code" << QStringList{} << ean << 3 << lateEnd << 0 << 0 << tab;
    // A code no product has: it is shown in the code input for the cashier to read.
    QTest::newRow("unknown code, no end key, note") << "note" << QStringList{} << "8930000000009" << 3 << straight << 0 << 0 << none;
    // The program busy from the 5th key until just after the pause it was waiting for
    // fell due (the code input's, the scanner reader's), the scanner's keys coming 8 ms
    // apart meanwhile: the rest of the scan waits in the queue, typed before that moment.
    QTest::newRow("stall to just after the code input's pause, code input")
        << "code" << QStringList{} << ean << 8 << straight << CodeInputField::kPauseMs + 3 << 5 << enter;
    QTest::newRow("stall to just after the scanner's longest pause, note")
        << "note" << QStringList{} << ean << 8 << straight << ScannerPace::kMaxPauseMs + 3 << 5 << enter;
  }
  void aScanIsTheWholeCodeOnce() {
    QFETCH(QString, where);
    QFETCH(QStringList, typed);
    QFETCH(QString, code);
    QFETCH(int, gapMs);
    QFETCH(QList<int>, pausesAfter);
    QFETCH(int, stallMs);
    QFETCH(int, stallAfter);
    QFETCH(int, end);
    TestEnv env;
    env.setSetting("enable_tax", "1");
    env.setSetting("tax_rate", "10");
    cables();
    moreGoods();
    goodsWithTailCodes();
    goodsByCode({{"iPhone cũ", "IPHONE"}, {"Sạc", "PSAC"}});
    Rig rig;
    rig.byHand();
    SellScreen* s = rig.screen();
    UserInput& input = rig.input;
    QWidget* keyboard = s->codeInput()->controller();
    if (where == "note") {
      keyboard = s->noteField();
      input.click(keyboard);
      input.type("giao ", 150);
    } else if (where == "vatRate") {
      keyboard = s->summary()->findChild<QComboBox*>("vatRate");
      keyboard->setFocus(Qt::TabFocusReason);
    }
    if (!typed.isEmpty()) input.typeRuns(typed, 20, 150);
    input.settle();
    QTRY_VERIFY(keyboard->hasFocus());
    const QString keyboardName = keyboard->objectName();
    const QString note = s->noteField()->text();

    if (stallMs > 0) {
      input.scan(code, gapMs, {stallAfter, stallMs}, Qt::Key(end));
    } else {
      // The scanner's runs of keys, 80 ms apart where it pauses.
      QStringList runs;
      qsizetype from = 0;
      for (int at : pausesAfter) {
        runs << code.mid(from, at - from);
        from = at;
      }
      runs << code.mid(from) + (end == Qt::Key_Tab ? "\t" : end == Qt::Key_Return ? "\n" : "");
      input.typeRuns(runs, gapMs, 80);
    }
    const QString sold = code == "8930012345678"   ? QStringLiteral("Sạc dự phòng")
                         : code == "cap-sac"       ? QStringLiteral("Cáp sạc")
                         : code == "8934567890123" ? QStringLiteral("Pin dự phòng")
                                                   : QString();
    QLineEdit* codeInput = s->codeInput()->controller();
    if (sold.isEmpty()) {
      QTRY_COMPARE(codeInput->text(), code);
      input.settle();
      QVERIFY(rig.cart()->items.isEmpty());
      QCOMPARE(codeInput->text(), code);
      QCOMPARE(codeInput->selectedText(), code);
    } else {
      QTRY_COMPARE(rig.quantityOf(sold), 1);
      input.settle();
      QCOMPARE(rig.cart()->items.size(), 1);
      QCOMPARE(rig.quantityOf(sold), 1);
      QVERIFY(codeInput->text().isEmpty());
    }
    QCOMPARE(s->noteField()->text(), note);
    QCOMPARE(s->taxRate(), 10.0);
    QTRY_VERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), keyboardName);
  }

  // A scan with no end key, withheld from the note, is sold however its stretch ends
  // before the scanner's longest pause has passed: a click, a key of another kind, a page
  // laid over the till (the scan is sold into the till's cart all the same). The note
  // keeps its words.
  void aScanWithheldIsSoldHoweverItsStretchEnds_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("a click in the note") << "click";
    QTest::newRow("an arrow key") << "arrow";
    QTest::newRow("a page over the till") << "page";
  }
  void aScanWithheldIsSoldHoweverItsStretchEnds() {
    QFETCH(QString, how);
    if (UserInput::throughX()) QSKIP("the step must come within the scanner's pause: offscreen only");
    TestEnv env;
    moreGoods();
    Rig rig;
    rig.byHand();
    SellScreen* s = rig.screen();
    UserInput& input = rig.input;
    input.click(s->noteField());
    QTRY_VERIFY(s->noteField()->hasFocus());
    input.type("giao ", 150);
    input.settle();
    // Offscreen the keys are handled as they are sent: the event loop has not turned since.
    input.typeRuns({"8934567890123"}, 3, 80);
    if (how == "click") {
      input.click(s->noteField());
    } else if (how == "arrow") {
      input.key(Qt::Key_Down, 20);
    } else {
      rig.nav.pushNamed("/pos-cart");
      QTRY_VERIFY(!s->isVisible());
    }
    QTRY_COMPARE(rig.quantityOf("Pin dự phòng"), 1);
    input.settle();
    QCOMPARE(rig.cart()->items.size(), 1);
    QCOMPARE(s->noteField()->text(), QStringLiteral("giao "));
    QVERIFY(s->codeInput()->controller()->text().isEmpty());
    if (how != "page") QVERIFY(s->noteField()->hasFocus());
  }

  // A person's keys that waited in the queue while the program was busy are still a
  // person's: "giao" and Enter typed into the note 120 ms a key during a one-second stall
  // arrive at once, and stay the note's words.
  void queuedTypingStaysTyping() {
    TestEnv env;
    cables();
    moreGoods();
    Rig rig;
    rig.byHand();
    SellScreen* s = rig.screen();
    UserInput& input = rig.input;
    input.click(s->noteField());
    QTRY_VERIFY(s->noteField()->hasFocus());
    input.whileBusy(1000, [&] {
      input.type("giao", 120);
      input.key(Qt::Key_Return, 120);
    });
    input.settle();
    QCOMPARE(s->noteField()->text(), QStringLiteral("giao"));
    QVERIFY(s->noteField()->hasFocus());
    QVERIFY(s->codeInput()->controller()->text().isEmpty());
    QVERIFY(rig.cart()->items.isEmpty());
  }

  // The note being written keeps the keyboard when the window comes back from the task
  // bar (the window system shows the till again; it does not open) and when a line's plus
  // is tapped: a scan reaches the code input from anywhere, so a tap has no reason to move it.
  void theNoteKeepsTheKeyboard_data() {
    QTest::addColumn<bool>("restore");
    QTest::newRow("window restored") << true;
    QTest::newRow("line's plus tapped") << false;
  }
  void theNoteKeepsTheKeyboard() {
    QFETCH(bool, restore);
    TestEnv env;
    cables();
    Rig rig;
    rig.byHand();
    SellScreen* s = rig.screen();
    UserInput& input = rig.input;
    input.scan("CAPSAC");
    QTRY_COMPARE(rig.quantityOf("Cáp sạc"), 1);
    input.settle();
    input.click(s->noteField());
    QTRY_VERIFY(s->noteField()->hasFocus());
    input.type("giao ", 150);
    if (restore) {
      rig.nav.showMinimized();
      QTRY_VERIFY(rig.nav.isMinimized());
      rig.nav.showNormal();
      QTRY_VERIFY(!rig.nav.isMinimized());
      QVERIFY(QTest::qWaitForWindowActive(&rig.nav));
    } else {
      input.click(s->tableHolder()->findChild<QToolButton*>("plus_0"));
      QTRY_COMPARE(rig.quantityOf("Cáp sạc"), 2);
    }
    input.settle();
    QTRY_VERIFY(s->noteField()->hasFocus());
    input.type("chieu nay", 150);
    input.settle();
    QCOMPARE(s->noteField()->text(), QStringLiteral("giao chieu nay"));
    QVERIFY(s->codeInput()->controller()->text().isEmpty());
    QCOMPARE(rig.cart()->items.size(), 1);
  }

  // The program's own window, the application carried from its data folder: the till's
  // code input has the keyboard when the program opens on it, when the cashier comes back
  // to its tab, and after the line dialog closes (whatever closes it), so that a scan
  // there sells with nobody having clicked into the field.
  void theProgramsWindowKeepsTheKeyboardInTheCodeInput() {
    TestEnv env;
    env.setSetting("setup_done", "1");
    cables();
    HostWindow window;
    SellScreen* till = nullptr;
    openOnTheTill(window, till);
    if (QTest::currentTestFailed()) return;
    UserInput input;
    till->codeInput()->setClock(input.clock());
    const AddCartViewModel* cart = Navigator::of(till)->pageAt(0)->scope()->read<AddCartViewModel>();
    input.scan("CAPSAC");
    QTRY_COMPARE(quantityIn(cart, "Cáp sạc"), 1);

    input.click(window.findChild<QWidget*>("tab_product"));
    QTRY_VERIFY(!till->isVisible());
    input.click(window.findChild<QWidget*>("tab_sell"));
    QTRY_VERIFY(till->codeInput()->controller()->hasFocus());
    input.scan("CAPSAC");
    QTRY_COMPARE(quantityIn(cart, "Cáp sạc"), 2);

    for (const char* close : {"Escape", "lineCancel", "lineSave"}) {
      input.settle();  // the table the last sale replaced is gone
      input.click(till->tableHolder()->findChild<QPushButton*>("price_0"));
      QPointer<QDialog> dialog;
      QTRY_VERIFY((dialog = visibleDialog("cartLineDialog")));
      QTRY_VERIFY(dialog->isActiveWindow());
      if (QByteArray(close) == "Escape") input.key(Qt::Key_Escape);
      else input.click(dialog->findChild<QPushButton*>(close));
      QTRY_VERIFY(!visibleDialog("cartLineDialog"));
      input.settle();
      const int before = quantityIn(cart, "Cáp sạc");
      input.scan("CAPSAC");
      QTRY_COMPARE(quantityIn(cart, "Cáp sạc"), before + 1);
    }
    QCOMPARE(cart->items.size(), 1);
  }

  void paymentStoresFiguresAndAsksForVat() {
    TestEnv env;
    env.setSetting("enable_tax", "1");
    env.setSetting("tax_rate", "10");
    catalogue();
    Rig rig;
    rig.ready();
    SellScreen* s = rig.screen();
    QCOMPARE(s->taxRate(), 10.0);
    rig.type("dẻo");
    s->tapResult(0);
    QTRY_COMPARE(rig.cart()->items.size(), 1);
    // Pressed before the summary reports: the stored figures still match the lines.
    rig.cart()->updateCartItemQuantity(rig.cart()->items[0], 2);
    s->noteField()->setText("  giao sau ");
    s->chooseGuest(4, 904, "", "Anh Ba");
    s->paymentButton()->click();
    const QVariantMap sale = *Sql::selectOne("SELECT * FROM pos_carts ORDER BY id DESC LIMIT 1");
    QCOMPARE(sale["status"].toString(), QStringLiteral("paid"));
    QCOMPARE(sale["total"].toDouble(), 200.0);
    QCOMPARE(sale["vat_percent"].toDouble(), 10.0);
    QCOMPARE(sale["vat_amount"].toDouble(), 20.0);
    QCOMPARE(sale["final_total"].toDouble(), 220.0);
    QCOMPARE(sale["note"].toString(), QStringLiteral("giao sau"));
    QCOMPARE(sale["guest_name"].toString(), QStringLiteral("Anh Ba"));
    QVERIFY(s->noteField()->text().isEmpty());
    QVERIFY(rig.cart()->items.isEmpty());
    QDialog* question = nullptr;
    QTRY_VERIFY((question = visibleDialog("confirmDialog")));
    question->findChild<QPushButton*>("confirmYes")->click();
    QTRY_COMPARE(rig.opened, QStringList{"/pos-cart"});
    QCOMPARE(rig.openedArgs[0]["cartId"].toLongLong(), sale["id"].toLongLong());
    QCOMPARE(rig.openedArgs[0]["sentInvoice"].toBool(), true);
  }

  void saveKeepsNoteAndCancelClearsCustomer() {
    TestEnv env;
    catalogue();
    Rig rig;
    rig.ready();
    SellScreen* s = rig.screen();
    rig.type("dẻo");
    s->tapResult(0);
    QTRY_COMPARE(rig.cart()->items.size(), 1);
    s->noteField()->setText("ghi chú");
    s->chooseGuest(4, 904, "Ba", "Anh Ba");
    QCOMPARE(s->customerButton()->text(), QStringLiteral("Ba"));
    s->saveButton()->click();
    const QVariantMap draft = *Sql::selectOne("SELECT * FROM pos_carts ORDER BY id DESC LIMIT 1");
    QCOMPARE(draft["status"].toString(), QStringLiteral("draft"));
    QCOMPARE(draft["total"].toDouble(), 100.0);  // tax off: no VAT
    QCOMPARE(draft["final_total"].toDouble(), 100.0);
    QCOMPARE(s->noteField()->text(), QStringLiteral("ghi chú"));
    QVERIFY(s->customerButton()->text().isEmpty());
    QVERIFY(!visibleDialog("confirmDialog"));

    s->chooseGuest(6, 906, "", "");
    QCOMPARE(s->guestName(), QStringLiteral("Guest"));
    s->cancelButton()->click();
    QVERIFY(s->customerButton()->text().isEmpty());
    rig.type("dẻo");
    s->tapResult(0);
    QTRY_COMPARE(rig.cart()->items.size(), 1);
    s->paymentButton()->click();
    const QVariantMap next = *Sql::selectOne("SELECT * FROM pos_carts ORDER BY id DESC LIMIT 1");
    QVERIFY(next["id"] != draft["id"]);
    QCOMPARE(next["guest_id"].toLongLong(), 0);
    QVERIFY(next["guest_id_backend"].isNull() || next["guest_id_backend"].toLongLong() == 0);
  }

  void editAndCopyOfAPaidSale() {
    TestEnv env;
    catalogue();
    CartModel paid;
    {
      Rig rig;
      rig.ready();
      rig.type("dẻo");
      rig.screen()->tapResult(0);
      QTRY_COMPARE(rig.cart()->items.size(), 1);
      rig.screen()->paymentButton()->click();
    }
    const qint64 id = Sql::scalar("SELECT max(id) FROM pos_carts").toLongLong();
    paid = *CartModel::find(id);
    {
      Rig rig({{"row", QVariant::fromValue(paid)}, {"edit", true}});
      rig.ready();
      QCOMPARE(rig.cart()->items.size(), 1);
      QVERIFY(!rig.screen()->paymentButton()->isVisibleTo(rig.screen()));
    }
    {
      Rig rig({{"row", QVariant::fromValue(paid)}, {"same", true}});
      rig.ready();
      QVERIFY(rig.screen()->paymentButton()->isVisibleTo(rig.screen()));
      rig.screen()->paymentButton()->click();
      QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_carts").toInt(), 2);
    }
  }

  void lineTableColumns() {
    TestEnv env;
    const QList<CartItemModel> lines{CartItemModel({.name = "Ốp", .quantity = 1, .price = 100, .productId = 1})};
    QList<int> reported;
    CartTableView plain(false, "off", lines, {}, [&](const CartItemModel&, int q) { reported << q; });
    QCOMPARE(plain.columnCount(), 5);
    CartTableView wide(true, "discount", lines, {}, {});
    QCOMPARE(wide.columns()[2], QStringLiteral("discount"));
    QCOMPARE(wide.columnCount(), 6);
    plain.findChild<QToolButton*>("minus_0")->click();  // quantity 1: nothing
    plain.findChild<QToolButton*>("plus_0")->click();
    QCOMPARE(reported, QList<int>{2});
    // "off": a dialog with only its title and actions.
    CartLineDialog* dialog = plain.openLineDialog(0);
    QVERIFY(!dialog->nameField() && !dialog->priceInField() && !dialog->discountField() && !dialog->priceField());
    dialog->save();
    QCOMPARE(reported, (QList<int>{2, 1}));
  }

  void advertisementRules() {
    QTemporaryDir dir;
    const QList<AdvStrip::Ad> ads{
        {"0123456789", "", "https://a"},           // 10 characters: no card
        {"  0123456789A  ", "", ""},              // 11 once trimmed
        {"", dir.filePath("missing.png"), ""},    // picture path without file
    };
    AdvStrip strip(ads);
    QCOMPARE(strip.cardCount(), 2);
    auto* broken = strip.findChild<QLabel*>("advBrokenImage");
    QVERIFY(broken);
    QCOMPARE(broken->maximumHeight(), 120);
  }
};

POS_TEST(SellScreenTest)
#include "sell_screen_test.moc"
