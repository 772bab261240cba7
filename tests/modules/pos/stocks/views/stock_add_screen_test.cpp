#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "config/sql.h"
#include "config/translations.h"
#include "modules/pos/products/models/product_model.h"
#include "modules/pos/products/models/product_variant_model.h"
#include "modules/pos/stocks/models/inventory_movement_model.h"
#include "modules/pos/stocks/stocks_routes.h"
#include "modules/pos/stocks/views/add_imei_screen.h"
#include "modules/pos/stocks/views/add_screen.h"
#include "modules/pos/stocks/widgets/product_suggestion_box.h"
#include "modules/pos/stocks/widgets/table_product_add_stock.h"
#include "modules/pos/widgets/code_input_field.h"
#include "support/fake_server.h"
#include "support/test_env.h"
#include "support/test_registry.h"
#include "support/user_input.h"
#include "ui/app_bar.h"
#include "ui/navigator.h"
#include "ui/snack_bar.h"

using stocks::AddScreen;

namespace {

// A product whose variants have these stock levels (none: no stock row).
qint64 addProduct(const QString& name, const QString& sku, const QList<std::optional<int>>& levels) {
  ProductModel product(name, sku);
  const qint64 id = *ProductModel::save(product).id;
  int n = 0;
  for (const auto& level : levels) {
    ProductVariantModel variant;
    variant.name = QStringLiteral("Màu %1").arg(++n);
    variant.productId = id;
    ProductVariantModel::save(variant);
    if (level) InventoryMovementModel::insertOrUpdate({.productId = id, .variantId = *variant.id, .quantity = *level});
  }
  return id;
}

QList<int> levelsOf(qint64 productId) {
  QList<int> levels;
  for (const QVariantMap& row : Sql::select("SELECT coalesce(m.quantity, -1) AS q FROM pos_product_variants v LEFT JOIN "
                                            "pos_inventory_movements m ON m.variant_id = v.id WHERE v.product_id = ? ORDER BY v.id",
                                            {productId}))
    levels << row.value("q").toInt();
  return levels;
}

// The stock entry pushed over a blank first page, so that it can close with its result.
struct EntryRig {
  Navigator nav;
  QFuture<QVariant> result;
  explicit EntryRig(const QVariantMap& arguments = {}, const QString& route = "/pos-stock-add") : nav(routes()) {
    nav.resize(1000, 700);
    nav.show();
    nav.pushNamed("/blank");
    result = nav.pushNamed(route, arguments);
    QCoreApplication::processEvents();  // the product's lines come as their own task
  }
  static RouteTable routes() {
    RouteTable table = StocksRoutes::routes();
    table.insert("/blank", [](RouteContext&) -> QWidget* { return new QWidget; });
    return table;
  }
  AddScreen* screen() { return qobject_cast<AddScreen*>(nav.topPage()->screen()); }
  QList<int> quantities() {
    QList<int> list;
    for (const StockItemModel& line : screen()->lines()) list << line.quantity;
    return list;
  }
  void submitSku(const QString& sku) {
    QLineEdit* input = screen()->codeInput()->controller();
    input->setText(sku);
    QTest::keyClick(input, Qt::Key_Return);
  }
  // Active with the keyboard in the code field, as the entry opens; its clock the user
  // input's.
  void byHand() {
    QApplication::setActiveWindow(&nav);
    QVERIFY(QTest::qWaitForWindowActive(&nav));
    QTRY_VERIFY(screen()->codeInput()->controller()->hasFocus());
    screen()->codeInput()->setClock(input.clock());
  }
  // Types `typed` by hand over the first line's quantity, which keeps the keyboard.
  void typeIntoFirstQuantity(const QString& typed) {
    QuantityInput* quantity = screen()->table()->inputs()[0];
    input.click(quantity);
    QTRY_VERIFY(quantity->hasFocus());
    quantity->selectAll();
    input.type(typed, 150);
    input.settle();
  }
  UserInput input;
  QString snack() { return SnackBar::visibleIn(nav.window()).value(0) ? SnackBar::visibleIn(nav.window()).value(0)->text() : QString(); }
};

}  // namespace

class StockAddScreenTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void correctionOpensWithLevelsAndReplacesThem() {
    TestEnv env;
    const qint64 id = addProduct("iPhone 13", "IP13", {4, std::nullopt, 7});
    EntryRig rig({{"productId", id}, {"edit", true}});
    QVERIFY(rig.screen()->isEdit());
    QCOMPARE(rig.screen()->findChild<AppBar*>()->title(), translate("stock_edit"));
    QVERIFY(!rig.screen()->codeInput());
    QTRY_COMPARE(rig.quantities(), (QList<int>{4, 0, 7}));

    QuantityInput* first = rig.screen()->table()->inputs()[0];
    first->setText("6");
    QTest::keyClick(first, Qt::Key_Return);
    QCOMPARE(rig.quantities(), (QList<int>{6, 0, 7}));
    rig.screen()->saveButton()->click();
    QTRY_VERIFY(rig.result.isFinished());
    const auto back = notifyBackOf(rig.result.result());
    QVERIFY(back && back->status);
    QCOMPARE(back->message, QStringLiteral("update_success"));
    QCOMPARE(levelsOf(id), (QList<int>{6, 0, 7}));
    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_inventory_logs").toInt(), 0);
  }

  void onlyARealFlagOpensTheCorrection() {
    TestEnv env;
    const qint64 id = addProduct("Ốp lưng", "OP", {3});
    EntryRig rig({{"productId", id}, {"edit", "true"}});
    QVERIFY(!rig.screen()->isEdit());
    QCOMPARE(rig.screen()->findChild<AppBar*>()->title(), translate("stock_in"));
    QVERIFY(rig.screen()->codeInput());
    QTRY_COMPARE(rig.quantities(), QList<int>{0});
  }

  void stockInAddsLinesBySkuAndSuggestionAndAddsQuantities() {
    TestEnv env;
    const qint64 phone = addProduct("Samsung A55", "SS-A55", {2, std::nullopt});
    const qint64 cable = addProduct("Cáp sạc nhanh", "CAP1", {10});
    EntryRig rig;
    QVERIFY(rig.screen()->table()->isHidden());
    rig.submitSku("SS-A55");
    rig.submitSku("SS-A55");  // added twice: its lines appear twice
    QCOMPARE(rig.quantities(), (QList<int>{0, 0, 0, 0}));
    QVERIFY(rig.screen()->table()->isVisibleTo(rig.screen()));
    rig.submitSku("NO-SUCH-SKU");
    QCOMPARE(rig.screen()->lines().size(), 4);
    // The supplier's barcode of goods the form stored as "CAP1" finds them.
    rig.submitSku("cap-1");
    QCOMPARE(rig.screen()->lines().size(), 5);
    QCOMPARE(rig.screen()->lines().last().productId, cable);

    rig.screen()->codeInput()->controller()->clear();
    QTest::keyClicks(rig.screen()->codeInput()->controller(), "cap");
    ProductSuggestionBox* box = rig.screen()->suggestionBox();
    QVERIFY(box->isVisibleTo(rig.screen()));
    QCOMPARE(box->products().size(), 1);
    QVERIFY(box->list()->itemWidget(box->list()->item(0))->property("text").toString().contains("Giá: ₫"));
    box->pick(0);
    QCOMPARE(rig.screen()->codeInput()->controller()->text(), QString());
    QVERIFY(box->isHidden());
    QCOMPARE(rig.screen()->lines().last().productId, cable);

    const auto plus = rig.screen()->table()->findChildren<QToolButton*>("plusButton");
    plus[0]->click();
    plus[0]->click();
    plus[2]->click();
    plus[4]->click();
    QCOMPARE(rig.quantities(), (QList<int>{2, 0, 1, 0, 1, 0}));
    QTRY_COMPARE(rig.screen()->table()->inputs()[0]->text(), QStringLiteral("2"));  // the field follows
    rig.screen()->saveButton()->click();
    QTRY_VERIFY(rig.result.isFinished());
    QCOMPARE(notifyBackOf(rig.result.result())->message, QStringLiteral("create_success"));
    // Both lines of the first variant are added; the second variant gets a row with 0.
    QCOMPARE(levelsOf(phone), (QList<int>{5, 0}));
    QCOMPARE(levelsOf(cable), QList<int>{11});
  }

  // A code typed by hand waits a second before it is handed over; a suggestion picked
  // meanwhile is the one line the cashier asked for.
  void suggestionPickedBeforeTheHandOverAddsOnce() {
    TestEnv env;
    const qint64 cable = addProduct("Cáp sạc nhanh", "CAP1", {10});
    EntryRig rig;
    CodeInputField* field = rig.screen()->codeInput();
    qint64 now = 0;
    field->setClock([&now] { return now += 200; });
    QTest::keyClicks(field->controller(), "CAP1");
    QVERIFY(field->firePauseTimer());
    QVERIFY(field->isHandOverTimerActive());
    rig.screen()->suggestionBox()->pick(0);
    QVERIFY(!field->fireHandOverTimer());
    QCOMPARE(rig.screen()->lines().size(), 1);
    QCOMPARE(rig.screen()->lines()[0].productId, cable);

    // Handed over, the code takes its suggestions away: a tap then adds nothing more.
    QTest::keyClicks(field->controller(), "CAP1");
    QVERIFY(field->firePauseTimer());
    QVERIFY(field->fireHandOverTimer());
    QCOMPARE(rig.screen()->lines().size(), 2);
    QVERIFY(rig.screen()->suggestionBox()->isHidden());
    rig.screen()->suggestionBox()->pick(0);
    QCOMPARE(rig.screen()->lines().size(), 2);
  }

  // A barcode scanner is a keyboard: after a tapped suggestion or a line's plus, the next
  // scan still reaches the code field and adds its product.
  void aTapLeavesTheKeyboardToTheScanner() {
    TestEnv env;
    addProduct("Cáp sạc nhanh", "CAP1", {10});
    const qint64 charger = addProduct("Sạc 20W", "SAC20W", {5});
    EntryRig rig;
    QApplication::setActiveWindow(&rig.nav);
    QVERIFY(QTest::qWaitForWindowActive(&rig.nav));
    QLineEdit* input = rig.screen()->codeInput()->controller();
    input->setFocus();
    QTRY_VERIFY(input->hasFocus());
    qint64 now = 0;
    rig.screen()->codeInput()->setClock([&now] { return now += 3; });
    auto scan = [&](const char* code) {
      QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &rig.nav;
      QTest::keyClicks(target, code);
      QTest::keyClick(target, Qt::Key_Return);
    };

    QTest::keyClicks(input, "cap");
    QListWidget* list = rig.screen()->suggestionBox()->list();
    QTRY_VERIFY(list->isVisible());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    QCOMPARE(rig.screen()->lines().size(), 1);
    scan("SAC20W");
    QCOMPARE(rig.screen()->lines().size(), 2);
    QCOMPARE(rig.screen()->lines().last().productId, charger);

    QTest::mouseClick(rig.screen()->table()->findChildren<QToolButton*>("plusButton")[0], Qt::LeftButton);
    QCOMPARE(rig.quantities(), (QList<int>{1, 0}));
    scan("SAC20W");
    QCOMPARE(rig.screen()->lines().size(), 3);
  }

  // A scanner types into whatever has the keyboard. The entry opens with it in the code
  // field; a scan into a line's quantity, typed by hand and not yet taken, adds the scanned
  // product's line and leaves the quantity as it was being typed (text, cursor, keyboard),
  // also when the scanner pauses inside the code (none of its keys stay in the quantity);
  // a scan behind a half-typed search adds the scanned product, and so does each of two
  // scans with no end key that come a moment apart.
  void aScanAddsWhereverTheKeyboardIs_data() {
    QTest::addColumn<bool>("inQuantity");
    QTest::addColumn<QStringList>("scan");
    QTest::addColumn<int>("betweenMs");
    QTest::addColumn<QStringList>("added");
    // The scanner's runs of keys, `betweenMs` apart where it pauses.
    const QStringList charger{"89345678"};
    QTest::newRow("a quantity typed by hand") << true << QStringList{"89345678\n"} << 80 << charger;
    QTest::newRow("a quantity typed by hand, the scanner pausing after its 4th key")
        << true << QStringList{"8934", "5678\n"} << 80 << charger;
    QTest::newRow("a quantity typed by hand, the scanner pausing after its 2nd key")
        << true << QStringList{"89", "345678\n"} << 80 << charger;
    QTest::newRow("a quantity typed by hand, no end key") << true << QStringList{"89345678"} << 80 << charger;
    QTest::newRow("a quantity typed by hand, Enter after the scanner's pause")
        << true << QStringList{"89345678", "\n"} << 80 << charger;
    QTest::newRow("behind a half-typed search") << false << QStringList{"89345678\n"} << 80 << charger;
    QTest::newRow("behind a half-typed search, two scans with no end key 250 ms apart")
        << false << QStringList{"89345678", "12345678"} << 250 << QStringList{"89345678", "12345678"};
  }
  void aScanAddsWhereverTheKeyboardIs() {
    QFETCH(bool, inQuantity);
    QFETCH(QStringList, scan);
    QFETCH(int, betweenMs);
    QFETCH(QStringList, added);
    TestEnv env;
    addProduct("Cáp sạc nhanh", "CAP1", {10});
    const QHash<QString, qint64> ids{{"89345678", addProduct("Sạc 20W", "89345678", {5})},
                                     {"12345678", addProduct("Ốp lưng", "12345678", {3})}};
    EntryRig rig;
    rig.byHand();
    CodeInputField* field = rig.screen()->codeInput();
    UserInput& input = rig.input;
    input.scan("CAP1");
    QTRY_COMPARE(rig.screen()->lines().size(), 1);

    QuantityInput* quantity = rig.screen()->table()->inputs()[0];
    if (inQuantity) {
      input.click(quantity);
      QTRY_VERIFY(quantity->hasFocus());
      quantity->selectAll();
      input.type("12", 150);
    } else {
      input.type("sac", 150);
    }
    input.settle();
    input.typeRuns(scan, 3, betweenMs);
    QTRY_COMPARE(rig.screen()->lines().size(), 1 + added.size());
    for (qsizetype i = 0; i < added.size(); ++i) QCOMPARE(rig.screen()->lines()[1 + i].productId, ids[added[i]]);
    QVERIFY(field->controller()->text().isEmpty());
    QVERIFY(rig.screen()->suggestionBox()->isHidden());
    input.settle();
    QCOMPARE(rig.screen()->lines().size(), 1 + added.size());
    QCOMPARE(rig.quantities(), QList<int>(1 + added.size(), 0));
    if (!inQuantity) return;
    QCOMPARE(rig.screen()->table()->inputs()[0], quantity);
    QVERIFY(quantity->hasFocus());
    QCOMPARE(quantity->text(), QStringLiteral("12"));
    QCOMPARE(quantity->cursorPosition(), 2);
    input.key(Qt::Key_Return);
    QTRY_COMPARE(rig.quantities(), (QList<int>{12, 0}));
  }

  // The entry goes away with the keyboard in a quantity typed and not taken, however it
  // goes: the quantity goes with its lines, unsaved, and nothing of the entry is touched
  // once it is being taken down.
  void theEntryGoesAwayWithATypedQuantity_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("back arrow") << "back";
    QTest::newRow("taken down with its window") << "window";
  }
  void theEntryGoesAwayWithATypedQuantity() {
    QFETCH(QString, how);
    TestEnv env;
    const qint64 id = addProduct("Pin dự phòng", "PIN", {2});
    int lateWrites = 0;
    {
      EntryRig rig;
      rig.byHand();
      rig.submitSku("PIN");
      rig.typeIntoFirstQuantity("12");
      QuantityInput* quantity = rig.screen()->table()->inputs()[0];
      QCOMPARE(quantity->text(), QStringLiteral("12"));
      QVERIFY(quantity->hasFocus());
      QPointer<AddScreen> screen(rig.screen());
      // A quantity handed on while the screen is being taken down (no longer an AddScreen
      // then, only the widget it was made of) would redraw its freed lines: counted here
      // instead.
      TableProductAddStock* table = screen->table();
      table->onQuantityChanged = [&lateWrites, whole = static_cast<QObject*>(screen.data()),
                                  take = table->onQuantityChanged](int index, int quantity) {
        if (qobject_cast<AddScreen*>(whole)) take(index, quantity);
        else ++lateWrites;
      };
      if (how == "back") {
        screen->findChild<AppBar*>()->backButton()->click();
        QTRY_VERIFY(!screen);
      }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(lateWrites, 0);
    QCOMPARE(levelsOf(id), QList<int>{2});
  }

  // A tap on a suggestion adds it, however long the finger rests before it lifts.
  void aTappedSuggestionIsTaken() {
    TestEnv env;
    const qint64 cable = addProduct("Cáp sạc nhanh", "CAP1", {10});
    EntryRig rig;
    rig.byHand();
    CodeInputField* field = rig.screen()->codeInput();
    UserInput& input = rig.input;
    input.type("cap", 150);
    input.settle();
    QListWidget* list = rig.screen()->suggestionBox()->list();
    QTRY_VERIFY(list->isVisible());
    input.click(list->viewport(), list->visualItemRect(list->item(0)).center(), 120);
    QTRY_COMPARE(rig.screen()->lines().size(), 1);
    QCOMPARE(rig.screen()->lines()[0].productId, cable);
    QVERIFY(field->controller()->text().isEmpty());
    QVERIFY(rig.screen()->suggestionBox()->isHidden());
    QVERIFY(field->controller()->hasFocus());
  }

  void minusAtZeroBadTextAndDeleteOfAProduct() {
    TestEnv env;
    const qint64 id = addProduct("Tai nghe", "TN", {1, 1});
    addProduct("Sạc", "SAC", {1});
    EntryRig rig;
    rig.submitSku("TN");
    rig.submitSku("SAC");
    TableProductAddStock* table = rig.screen()->table();
    table->findChildren<QToolButton*>("minusButton")[0]->click();
    QCOMPARE(rig.quantities(), (QList<int>{0, 0, 0}));
    for (const char* bad : {"-3", "abc", "", "2.5"}) {
      QuantityInput* input = table->inputs()[1];
      input->setText(bad);
      input->take();
      QCOMPARE(input->text(), QStringLiteral("0"));
    }
    QCOMPARE(rig.quantities(), (QList<int>{0, 0, 0}));
    table->findChildren<QToolButton*>("deleteButton")[1]->click();  // the second line of "Tai nghe"
    QCOMPARE(rig.screen()->lines().size(), 1);
    QVERIFY(rig.screen()->lines()[0].productId != id);
  }

  // A quantity typed into a line and not yet taken (no Enter, the keyboard still in its
  // field) is that line's when the entry is saved.
  void aTypedQuantityIsSaved() {
    TestEnv env;
    const qint64 id = addProduct("Pin dự phòng", "PIN", {2});
    EntryRig rig;
    rig.byHand();
    rig.submitSku("PIN");
    rig.typeIntoFirstQuantity("12");
    QCOMPARE(rig.screen()->table()->inputs()[0]->text(), QStringLiteral("12"));
    rig.screen()->saveButton()->click();  // from the code, so the field keeps the keyboard
    QTRY_VERIFY(rig.result.isFinished());
    QCOMPARE(levelsOf(id), QList<int>{14});
  }

  void emptySaveKeepsTheScreen() {
    TestEnv env;
    EntryRig rig;
    rig.screen()->saveButton()->click();
    QTRY_COMPARE(rig.snack(), translate("empty"));
    QCOMPARE(rig.nav.depth(), 2);
    QVERIFY(!rig.result.isFinished());
  }

  void onlineWithoutTokenBooksOnceAndCloses() {
    TestEnv env;
    FakeServer server;
    env.setInstallSettings({{"pos_api_base_url", server.baseUrl()}});
    env.setSetting("is_online", "1");
    const qint64 id = addProduct("Pin dự phòng", "PIN", {2});
    EntryRig rig;
    QTRY_VERIFY(rig.screen()->isOnline());
    rig.submitSku("PIN");
    rig.screen()->table()->findChildren<QToolButton*>("plusButton")[0]->click();
    rig.screen()->saveButton()->click();
    QTRY_VERIFY(rig.result.isFinished());
    const auto back = notifyBackOf(rig.result.result());
    QVERIFY(back->status);
    QCOMPARE(back->message, QStringLiteral("save_success_but_sys_error"));
    QCOMPARE(back->catchError, QStringLiteral("Token expired, please login again!"));
    QCOMPARE(levelsOf(id), QList<int>{3});
    QCOMPARE(rig.nav.depth(), 1);
    QVERIFY(server.requests().isEmpty());
  }

  void serialNumberScreenCollectsNothing() {
    TestEnv env;
    addProduct("iPhone 15", "IP15", {1});
    EntryRig rig({}, "/pos-stock-add-imei");
    auto* screen = qobject_cast<AddImeiScreen*>(rig.nav.topPage()->screen());
    QVERIFY(screen);
    QCOMPARE(screen->findChild<AppBar*>()->title(), translate("create_product"));
    const QString note = screen->findChild<QLabel*>("noteLabel")->text();
    QCOMPARE(note.split('\n'), (QStringList{"💡 Ghi chú:", "- Sẽ có thể sử dụng tại phiên bản lần sau.", "- Quét mã 2d từ *#06#.",
                                            "- Lấy dc imei và tên thiết bị *#06#.", "- Sau đó lưu vào danh sách "}));
    QTest::keyClicks(screen->codeInput()->controller(), "IP15");
    QVERIFY(screen->suggestionBox()->isVisibleTo(screen));
    QTest::keyClick(screen->codeInput()->controller(), Qt::Key_Return);
    QCOMPARE(screen->codeInput()->controller()->text(), QString());
    QVERIFY(screen->suggestionBox()->isHidden());
    QVERIFY(screen->lines().isEmpty());
    screen->saveButton()->click();
    SnackBar* snack = SnackBar::visibleIn(rig.nav.window()).value(0);
    QVERIFY(snack && snack->isPlain());
    QCOMPARE(snack->text(), QStringLiteral("Chưa có sản phẩm nào để lưu."));
    QCOMPARE(snack->durationMs(), 4000);
  }
};

POS_TEST(StockAddScreenTest)
#include "stock_add_screen_test.moc"
