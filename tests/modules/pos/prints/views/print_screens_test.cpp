/*
 * Drives the print screens through a Navigator built from the print routes, shown at 1000 x 700,
 * and reads results back from widgets, snack bars and the database. open pushes a route and casts
 * the top page's screen to the type asked for. The tests cover the label sheet (quantity editing,
 * duplicate products, the code field's timers, focus across printing, teardown), a sheet without a
 * template or without a type, the template list's paging, samples and deletion, and the editor's
 * element cards and save.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "config/sql.h"
#include "modules/pos/prints/models/printer_device.h"
#include "modules/pos/prints/pos_print_routes.h"
#include "modules/pos/prints/viewmodels/list_print_view_model.h"
#include "modules/pos/prints/views/add_print_label_screen.h"
#include "modules/pos/prints/views/add_screen.h"
#include "modules/pos/prints/views/index_screen.h"
#include "modules/pos/prints/widgets/table_print_items.h"
#include "modules/pos/stocks/widgets/product_suggestion_box.h"
#include "modules/pos/widgets/code_input_field.h"
#include "modules/pos/widgets/elided_label.h"
#include "modules/pos/widgets/expandable_card.h"
#include "modules/pos/widgets/paged_card_list.h"
#include "support/fake_printer_backend.h"
#include "support/label_fixture.h"
#include "support/test_env.h"
#include "support/test_registry.h"
#include "support/user_input.h"
#include "ui/loading_button.h"
#include "ui/navigator.h"
#include "ui/snack_bar.h"
#include "ui/view_model_scope.h"

// The label sheet, the template list and the template editor, driven through their routes.
class PrintScreensTest : public QObject {
  Q_OBJECT

  static QString snackText(QWidget* window) {
    const auto bars = SnackBar::visibleIn(window);
    // Only the last visible bar counts. With none visible the text is empty, which the polled
    // checks treat as not yet matched.
    return bars.isEmpty() ? QString() : bars.last()->text();
  }
  template <typename Screen>
  static Screen* open(Navigator& nav, const QString& route, const QVariantMap& args = {}) {
    nav.resize(1000, 700);
    nav.show();
    nav.pushNamed(route, args);
    // qobject_cast gives nullptr if the route opened a different screen, which the callers check.
    return qobject_cast<Screen*>(nav.topPage()->screen());
  }
  static void defaultSample() {
    // A default label template, 35 x 18 mm, whose config has one visible title element.
    Sql::insert("print_templates", {{"name", "Tem"}, {"type", "product_label"}, {"is_default", 1}, {"width", 35},
                                    {"height", 18}, {"config", R"({"elements":[{"type":"title","visible":true}]})"}});
  }

 private Q_SLOTS:
  void labelSheetFromAProductWithThreeVariants() {
    TestEnv env;
    defaultSample();
    // Stores the label printer as name, type, port, paper width, paper height and dpi, here 100 x
    // 150 paper.
    PrinterStorage::save(PrinterStorage::kProductLabel, {"Zebra", "usb", "USB001", 100, 150, 203});
    const qint64 productId = LabelFixture::productWithThreeVariants().id;
    Navigator nav(PosPrintRoutes::routes());
    auto* screen = open<AddPrintLabelScreen>(nav, "/pos-print-lable-add", {{"productId", productId}, {"type", "product_label"}});
    QVERIFY(screen);
    QVERIFY(screen->codeInput());
    // The lines arrive after the screen opens, so the count is polled until it reaches the three
    // variants.
    QTRY_COMPARE(screen->lines().size(), 3);
    QCOMPARE(screen->lines()[0].quantity, 5);
    QCOMPARE(screen->lines()[1].quantity, 0);
    QCOMPARE(screen->lines()[2].quantity, 0);

    // Minus stops at 1, typing 0 is taken, -3 and "abc" put the quantity back.
    TablePrintItems* table = screen->table();
    screen->setQuantity(0, 1);
    // From 1, minus keeps the quantity at 1; the typed value 0 below is still accepted.
    table->findChildren<QToolButton*>("minusButton")[0]->click();
    QCOMPARE(screen->lines()[0].quantity, 1);
    table->findChildren<QToolButton*>("plusButton")[0]->click();
    QCOMPARE(screen->lines()[0].quantity, 2);
    QLineEdit* input = table->inputs()[0];
    for (const char* bad : {"-3", "abc"}) {
      input->setText(QString::fromLatin1(bad));
      QTest::keyClick(input, Qt::Key_Return);
      // After a rejected entry the field shows the last good quantity again.
      QCOMPARE(input->text(), QStringLiteral("2"));
      QCOMPARE(screen->lines()[0].quantity, 2);
    }
    input->setText("0");
    QTest::keyClick(input, Qt::Key_Return);
    QCOMPARE(screen->lines()[0].quantity, 0);

    // The same product again lists its variants twice; deleting one line removes both.
    screen->addProduct(productId);
    // Adding the same product again appends its three variants once more: 3 + 3 = 6 lines.
    QCOMPARE(screen->lines().size(), 6);
    table->findChildren<QToolButton*>("deleteButton")[1]->click();
    // Deleting the second line removes both lines of that variant, so 6 drops to 4.
    QCOMPARE(screen->lines().size(), 4);

    screen->setQuantity(0, 2);
    screen->printButton()->click();
    // Printing writes the sheet and the snack names the file, polled because it shows up later.
    QTRY_VERIFY(snackText(screen->window()).contains("product_label.pdf"));
  }

  // A code typed by hand waits a second before it is handed over; a suggestion picked
  // meanwhile lists the product's variants once.
  void suggestionPickedBeforeTheHandOverAddsOnce() {
    TestEnv env;
    defaultSample();
    LabelFixture::productWithThreeVariants();  // code ABC123
    Navigator nav(PosPrintRoutes::routes());
    auto* screen = open<AddPrintLabelScreen>(nav, "/pos-print-lable-add", {{"type", "product_label"}});
    CodeInputField* field = screen->codeInput();
    qint64 now = 0;
    // Each reading of the clock moves it on 200, so the field sees time pass without real waiting.
    field->setClock([&now] { return now += 200; });
    QTest::keyClicks(field->controller(), "ABC123");
    // The pause timer fires first and starts the hand-over timer, which would pass the typed code
    // to the sheet.
    QVERIFY(field->firePauseTimer());
    QVERIFY(field->isHandOverTimerActive());
    screen->suggestionBox()->pick(0);
    // The pick already added the product, so the hand-over timer reports that it did not fire and
    // the lines stay at 3, not 6.
    QVERIFY(!field->fireHandOverTimer());
    QCOMPARE(screen->lines().size(), 3);

    // Handed over, the code takes its suggestions away: a tap then adds nothing more.
    QTest::keyClicks(field->controller(), "ABC123");
    QVERIFY(field->firePauseTimer());
    // This time the hand-over fires and adds the product: 3 + 3 = 6 lines. The suggestions are
    // hidden, so the pick below changes nothing.
    QVERIFY(field->fireHandOverTimer());
    QCOMPARE(screen->lines().size(), 6);
    QVERIFY(screen->suggestionBox()->isHidden());
    screen->suggestionBox()->pick(0);
    QCOMPARE(screen->lines().size(), 6);
  }

  // The label sheet opens with the keyboard in its code field. A quantity typed into a
  // line (no Enter, the keyboard still in it) is printed as typed, and printing leaves the
  // keyboard where it was: the next scan adds its labels all the same.
  void aScanAfterPrintingAddsItsLabels() {
    TestEnv env;
    defaultSample();
    PrinterStorage::save(PrinterStorage::kProductLabel, {"Zebra", "usb", "USB001", 100, 150, 203});
    LabelFixture::productWithThreeVariants();  // code ABC123
    auto nav = std::make_unique<Navigator>(PosPrintRoutes::routes());
    auto* screen = open<AddPrintLabelScreen>(*nav, "/pos-print-lable-add", {{"type", "product_label"}});
    // Focus checks only hold in the active window, so the test waits until the navigator is
    // active.
    QApplication::setActiveWindow(nav.get());
    QVERIFY(QTest::qWaitForWindowActive(nav.get()));
    QTRY_VERIFY(screen->codeInput()->controller()->hasFocus());
    UserInput input;
    // UserInput's clock now drives the code field's timers, so scans and typing run on its timing.
    screen->codeInput()->setClock(input.clock());
    input.scan("ABC123");
    QTRY_COMPARE(screen->lines().size(), 3);
    QLineEdit* quantity = screen->table()->inputs()[0];
    input.click(quantity);
    QTRY_VERIFY(quantity->hasFocus());
    quantity->selectAll();
    input.type("4", 150);
    input.settle();
    input.click(screen->printButton());
    QTRY_VERIFY(snackText(screen->window()).contains("product_label.pdf"));
    // The 4 typed without Enter reached the line before printing, and focus stays in the quantity
    // field.
    QCOMPARE(screen->lines()[0].quantity, 4);
    QVERIFY(quantity->hasFocus());
    input.scan("ABC123");
    QTRY_COMPARE(screen->lines().size(), 6);

    // The sheet taken down with a quantity typed and not taken: it goes with the sheet,
    // and nothing is handed to the sheet being taken down (no longer a label sheet then,
    // only the widget it was made of).
    quantity->selectAll();
    input.type("7", 150);
    input.settle();
    QVERIFY(quantity->hasFocus());
    int lateWrites = 0;
    TablePrintItems* table = screen->table();
    // Wraps the table's handler. While the screen still casts to AddPrintLabelScreen, the call
    // goes to the saved handler. During destruction, once the derived destructor has run, the cast
    // fails and the call is only counted.
    table->onQuantityChanged = [&lateWrites, whole = static_cast<QObject*>(screen), take = table->onQuantityChanged](int index, int count) {
      if (qobject_cast<AddPrintLabelScreen*>(whole)) take(index, count);
      else ++lateWrites;
    };
    // Destroying the navigator takes the screen down with 7 typed and not taken. A count of zero
    // shows no quantity was handed to the half-destroyed widget.
    nav.reset();
    QCOMPARE(lateWrites, 0);
  }

  void printWithoutDefaultTemplateTellsWhy() {
    TestEnv env;
    const qint64 productId = LabelFixture::productWithThreeVariants().id;
    Navigator nav(PosPrintRoutes::routes());
    auto* screen = open<AddPrintLabelScreen>(nav, "/pos-print-lable-add", {{"productId", productId}, {"type", "product_label"}});
    // Without a default template a snack appears as the sheet opens, and the product's lines are
    // not loaded.
    QTRY_COMPARE(snackText(screen->window()), QStringLiteral("Bản in chưa được cài đặt"));
    QVERIFY(screen->lines().isEmpty());
    screen->printButton()->click();
    // Printing then reports the missing template in its own message.
    QTRY_COMPARE(snackText(screen->window()), QStringLiteral("Print template not found"));
  }

  void labelSheetWithoutTypeHasNoCodeInput() {
    TestEnv env;
    Navigator nav(PosPrintRoutes::routes());
    auto* screen = open<AddPrintLabelScreen>(nav, "/pos-print-lable-add", {{"productId", 1}});
    // With no type in the route arguments the sheet builds no code field and reports this in a
    // snack.
    QVERIFY(!screen->codeInput());
    QTRY_COMPARE(snackText(screen->window()), QStringLiteral("Không xác định được loại bản in"));
  }

  void listPagesAndGeneratesSamples() {
    TestEnv env;
    // A fake backend that lists no printers. The returned handle is kept for the whole test.
    auto backend = FakePrinterBackend::install("[]");
    // 21 templates, so the second page holds just one.
    for (int i = 1; i <= 21; ++i) Sql::insert("print_templates", {{"name", QStringLiteral("T%1").arg(i)}, {"type", "product_label"}});
    Navigator nav(PosPrintRoutes::routes());
    auto* screen = open<prints::IndexScreen>(nav, "/pos-print");
    QTRY_VERIFY(screen->cards().size() >= 20);
    // The paging row asks for the rest once it is reached.
    screen->list()->verticalScrollBar()->setValue(1 << 20);
    QTRY_COMPARE(screen->cards().size(), 21);
    // With every row loaded the paging entry hides.
    QTRY_VERIFY(screen->list()->pagingEntry()->isHidden());

    QWidget* sheet = screen->openCreateSheet();
    // The receipt entry opens the editor of a new template; the sheet is there again after it.
    sheet->findChild<QPushButton*>("salesReceiptEntry")->click();
    auto* editor = qobject_cast<prints::AddScreen*>(nav.topPage()->screen());
    QVERIFY(editor);
    QCOMPARE(editor->kind(), QStringLiteral("product_label"));
    nav.pop();
    // The sheet is polled because it comes back only after the editor's page is popped.
    QTRY_VERIFY(sheet->isVisible());
    auto* gen = sheet->findChild<QPushButton*>("genAutoEntry");
    QCOMPARE(gen->text(), QStringLiteral("Gen Auto"));
    gen->click();
    // Generating samples reloads the list to its first page of 20 cards and shows a snack.
    QTRY_COMPARE(screen->cards().size(), 20);
    QVERIFY(!snackText(screen->window()).isEmpty());
    QCOMPARE(screen->cards()[0]->findChild<ElidedLabel*>("titleLabel")->fullText(), QStringLiteral("Mẫu nhãn lớn  "));
    QVERIFY(!screen->cards()[0]->findChild<QLabel*>("defaultBadge"));
    // 21 seeded rows plus the generated samples give 25, so four samples were added.
    QCOMPARE(Sql::scalar("SELECT count(*) FROM print_templates").toInt(), 25);
    QCOMPARE(prints::IndexScreen::sizeText(35, 18), QStringLiteral("35 x 18 mm"));
    // A missing dimension gives an empty size text rather than a partial one.
    QCOMPARE(prints::IndexScreen::sizeText(35, std::nullopt), QString());
  }

  void selectAllAndDelete() {
    TestEnv env;
    auto backend = FakePrinterBackend::install("[]");
    for (int i = 1; i <= 3; ++i) Sql::insert("print_templates", {{"name", QStringLiteral("T%1").arg(i)}, {"type", "product_label"}});
    Navigator nav(PosPrintRoutes::routes());
    auto* screen = open<prints::IndexScreen>(nav, "/pos-print");
    QTRY_COMPARE(screen->cards().size(), 3);
    screen->handleMenuAction(prints::IndexScreen::BillAction::selectAll);
    // Select all marks every loaded card, 3 here, and checks each card's box.
    QCOMPARE(screen->selection().selectedIds.size(), 3);
    QVERIFY(screen->cards()[0]->findChild<QCheckBox*>("selectCheckBox")->isChecked());
    screen->handleMenuAction(prints::IndexScreen::BillAction::deleteSelected);
    QDialog* dialog = nullptr;
    // The confirm dialog is found by object name among every widget and polled until one is
    // visible.
    QTRY_VERIFY((dialog = [] {
      for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == "confirmDialog" && w->isVisible()) return qobject_cast<QDialog*>(w);
      return static_cast<QDialog*>(nullptr);
    }()));
    // The confirm text carries the number of selected templates.
    QVERIFY(dialog->findChild<QLabel*>("confirmContent")->text().contains("3"));
    dialog->findChild<QPushButton*>("confirmYes")->click();
    QTRY_COMPARE(screen->cards().size(), 0);
    // After the delete, selection mode ends and the table is empty.
    QVERIFY(!screen->selection().isSelectionMode);
    QCOMPARE(Sql::scalar("SELECT count(*) FROM print_templates").toInt(), 0);
  }

  void editorElementCardRules() {
    TestEnv env;
    Navigator nav(PosPrintRoutes::routes());
    auto* editor = open<prints::AddScreen>(nav, "/pos-print-add", {{"type", "sale_receipt"}});
    QCOMPARE(editor->kind(), QStringLiteral("product_label"));
    editor->findChild<QToolButton*>("addElementButton")->click();
    // The new element is a visible text element at x 0.
    QCOMPARE(editor->elements().size(), 1);
    const Json& added = editor->elements()[0];
    QCOMPARE(added["type"].get<std::string>(), std::string("text"));
    QCOMPARE(added["visible"].get<bool>(), true);
    QCOMPARE(added["x"].get<int>(), 0);
    QCoreApplication::processEvents();
    // Fetched again on each use because the cards are replaced when elements change; the pending
    // events are processed before each read.
    const auto card = [editor] { return editor->elementBox()->findChildren<QFrame*>("elementCard").last(); };
    QCOMPARE(card()->findChild<QComboBox*>("elementComboBox")->currentData().toString(), QStringLiteral("title"));
    // For this element the card has no font size field but has the upper-case switch.
    QVERIFY(!card()->findChild<QLineEdit*>("fontSizeLineEdit"));
    QVERIFY(card()->findChild<QCheckBox*>("upperCaseSwitch"));

    editor->chooseElementType(0, "variant");
    // Choosing the variant type sets option_value to only_row, and the sku type sets it to qr.
    QCOMPARE(editor->elements()[0]["option_value"].get<std::string>(), std::string("only_row"));
    editor->chooseElementType(0, "sku");
    QCOMPARE(editor->elements()[0]["option_value"].get<std::string>(), std::string("qr"));
    QCoreApplication::processEvents();
    // The sku card shows a code size field holding 60.
    QCOMPARE(card()->findChild<QLineEdit*>("codeSizeLineEdit")->text(), QStringLiteral("60"));
    editor->chooseCodeKind(0, "none");
    // The code kind none hides the element and removes the code size field; text makes it visible
    // again.
    QCOMPARE(editor->elements()[0]["visible"].get<bool>(), false);
    QCoreApplication::processEvents();
    QVERIFY(!card()->findChild<QLineEdit*>("codeSizeLineEdit"));
    editor->chooseCodeKind(0, "text");
    QCOMPARE(editor->elements()[0]["visible"].get<bool>(), true);
    editor->chooseElementType(0, "price");
    // The price type drops option_value altogether.
    QVERIFY(!editor->elements()[0].contains("option_value"));
    QCoreApplication::processEvents();
    QLineEdit* fontSize = card()->findChild<QLineEdit*>("fontSizeLineEdit");
    QCOMPARE(fontSize->text(), QStringLiteral("12"));
    fontSize->setText("abc");
    Q_EMIT fontSize->textEdited("abc");
    // Text that is not a number leaves the stored font size at its old value, 12.
    QCOMPARE(editor->elements()[0]["fontSize"].get<double>(), 12.0);

    editor->findChild<QToolButton*>("addElementButton")->click();
    editor->findChild<QToolButton*>("addElementButton")->click();
    editor->removeElement(0);
    QCOMPARE(editor->elements().size(), 2);
    // After two more adds and removing the first element, 2 remain and the new first one is a text
    // element.
    QCOMPARE(editor->elements()[0]["type"].get<std::string>(), std::string("text"));

    editor->widthField()->setText("35.5");
    editor->heightField()->setText("18");
    const PrintTemplateModel t = editor->buildTemplate();
    // A width of 35.5 is not taken as a whole number, so width is empty and config stores 0, while
    // the height of 18 is kept in both places.
    QVERIFY(!t.width);
    QCOMPARE(*t.height, 18);
    QCOMPARE((*t.config)["width"].get<int>(), 0);
    QCOMPARE((*t.config)["height"].get<int>(), 18);
  }

  void defaultSaveClearsTheOtherTemplatesMark() {
    TestEnv env;
    // A default label template, and a receipt with backend id 77 and an element key the editor
    // does not use.
    const qint64 label = Sql::insert("print_templates", {{"name", "Tem"}, {"type", "product_label"}, {"is_default", 1}});
    const qint64 receipt = Sql::insert("print_templates", {{"name", "Hóa đơn"}, {"type", "sale_receipt"}, {"id_backend", 77},
                                                           {"config", R"({"elements":[{"type":"title","keep":1}]})"}});
    Navigator nav(PosPrintRoutes::routes());
    auto* list = open<prints::IndexScreen>(nav, "/pos-print");
    QTRY_COMPARE(list->cards().size(), 2);
    // The edit button does not exist until the card is tapped open.
    QVERIFY(!list->cards()[0]->findChild<QToolButton*>("editButton"));  // built when the card opens
    Q_EMIT list->cards()[0]->tapped();
    list->cards()[0]->findChild<QToolButton*>("editButton")->click();
    auto* editor = qobject_cast<prints::AddScreen*>(nav.topPage()->screen());
    QVERIFY(editor);
    QCOMPARE(editor->kind(), QStringLiteral("sale_receipt"));
    // The editor's name label ends with the template's backend id.
    QVERIFY(editor->nameLabel()->text().endsWith(": 77"));
    QCOMPARE(editor->elements().size(), 1);
    editor->nameField()->clear();
    editor->saveButton()->click();
    // Saving with an empty name leaves the editor on top.
    QCOMPARE(nav.topPage()->screen(), editor);  // a name is required
    editor->nameField()->setText("Hóa đơn mới");
    editor->defaultSwitch()->setChecked(true);
    editor->saveButton()->click();
    // A valid save with the default switch on pops back to the list.
    QTRY_COMPARE(nav.topPage()->screen(), static_cast<QWidget*>(list));
    QCOMPARE(Sql::scalar("SELECT is_default FROM print_templates WHERE id = ?", {label}).toInt(), 0);
    QCOMPARE(Sql::scalar("SELECT is_default FROM print_templates WHERE id = ?", {receipt}).toInt(), 1);
    // Keys the editor does not know stay in the stored elements.
    QVERIFY(Sql::scalar("SELECT config FROM print_templates WHERE id = ?", {receipt}).toString().contains("\"keep\":1"));
    // The badge shows once the list has reloaded, so it is polled.
    QTRY_VERIFY(list->cards()[0]->findChild<QLabel*>("defaultBadge"));
  }
};

POS_TEST(PrintScreensTest)
#include "print_screens_test.moc"
