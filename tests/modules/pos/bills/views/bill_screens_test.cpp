/*
 * Drives the bill screens end to end: each test builds a fresh TestEnv, seeds pos_bills rows
 * through the bill helper, opens a Navigator on the bill routes, then presses buttons, fires menu
 * actions and emits combo-box signals. The results are read back from the cards on screen, the
 * list's BillViewModel, the database and the last snack bar. openList has to run before anything
 * reads the list, since it waits until the screen has read its settings. The delete test also
 * starts a FakeServer and puts the screen online so that one request can be checked.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "config/secure_store.h"
#include "config/sql.h"
#include "modules/pos/bills/pos_bill_routes.h"
#include "modules/pos/bills/viewmodels/bill_view_model.h"
#include "modules/pos/bills/views/add_screen.h"
#include "modules/pos/bills/views/index_screen.h"
#include "modules/pos/bills/views/xml_preview_page.h"
#include "modules/pos/bills/widgets/bill_period_sheet.h"
#include "modules/pos/guest/models/guest_model.h"
#include "modules/pos/products/widgets/product_variant_form.h"
#include "modules/pos/widgets/expandable_card.h"
#include "modules/pos/widgets/month_combo_box.h"
#include "support/fake_server.h"
#include "support/test_env.h"
#include "support/test_registry.h"
#include "ui/bottom_sheet.h"
#include "ui/navigator.h"
#include "ui/snack_bar.h"
#include "ui/view_model_scope.h"

// The invoice list, its preview page and the stock-in form, driven through their routes.
class BillScreensTest : public QObject {
  Q_OBJECT

  static qint64 bill(const QString& type, const QString& createdAt, const QVariantMap& more = {}) {
    // Every row gets the same totals (100 net, 10% VAT, 110 final), and the name depends on the
    // type, so only type and creation time tell rows apart unless more overrides them.
    QVariantMap row{{"type", type}, {"name", type == "in" ? "NCC" : "Khách"}, {"total", 100}, {"vat_percent", 10},
                    {"vat_amount", 10}, {"final_total", 110}, {"created_at", createdAt}};
    // QVariantMap::insert of a map overwrites keys already present, so more can replace a default
    // such as vat_percent or add extras such as id_backend or guest_id.
    row.insert(more);
    return Sql::insert("pos_bills", row);
  }
  static QString snackText(QWidget* window) {
    // Only the last visible bar is read, so the newest message wins; with no bar shown the result
    // is an empty string.
    const auto bars = SnackBar::visibleIn(window);
    return bars.isEmpty() ? QString() : bars.last()->text();
  }
  static bills::IndexScreen* openList(Navigator& nav) {
    nav.resize(1000, 800);
    nav.show();
    nav.pushNamed("/pos-bill");
    auto* screen = qobject_cast<bills::IndexScreen*>(nav.topPage()->screen());
    // qWaitFor polls with its default timeout; a timeout fails the test here rather than later on
    // a screen whose settings were never read.
    if (!QTest::qWaitFor([screen] { return screen->settingsLoaded; }))
      QTest::qFail("the list did not read its settings", __FILE__, __LINE__);
    return screen;
  }
  // The view model is looked up through the scope attached to the screen, so its type and date
  // filters can be compared directly.
  static BillViewModel* listModel(bills::IndexScreen* screen) { return ViewModelScope::lookup<BillViewModel>(screen); }

 private Q_SLOTS:
  void typeButtonsAndPeriodSheet() {
    TestEnv env;
    // Two in bills (May and September 2025) and one out bill (September): the type filter alone
    // leaves 2, and type plus a September period leaves 1.
    bill("in", "2025-05-10 10:00:00");
    bill("in", "2025-09-10 10:00:00");
    bill("out", "2025-09-11 10:00:00");
    Navigator nav(PosBillRoutes::routes());
    bills::IndexScreen* screen = openList(nav);
    QTRY_COMPARE(screen->cards().size(), 3);
    QVERIFY(!screen->typeButton("in")->property("highlighted").toBool());
    QVERIFY(!screen->typeButton("out")->property("highlighted").toBool());

    // The first click on a button that is not highlighted only filters by type; the sheet stays
    // shut until the same button is clicked again.
    screen->typeButton("in")->click();
    QTRY_COMPARE(screen->cards().size(), 2);
    QVERIFY(screen->typeButton("in")->property("highlighted").toBool());
    QVERIFY(!BottomSheet::openIn(screen));
    screen->typeButton("in")->click();  // the highlighted one opens the period sheet
    BottomSheet* sheet = nullptr;
    QTRY_VERIFY((sheet = BottomSheet::openIn(screen)));
    auto* period = sheet->findChild<bills::BillPeriodSheet*>();
    QCOMPARE(period->height(), bills::BillPeriodSheet::kHeight);
    QCOMPARE(period->yearBox()->count(), 10);
    period->yearBox()->setCurrentIndex(period->yearBox()->findData(2025));
    // setCurrentIndex alone does not emit activated, so the signal is raised by hand, as a user's
    // pick would raise it.
    Q_EMIT period->yearBox()->activated(period->yearBox()->currentIndex());
    QSignalSpy chosen(period->toBox(), &MonthComboBox::monthChosen);
    period->toBox()->setMonth(7);  // set from code: no choice handed on
    QCOMPARE(chosen.count(), 0);
    // Month indexes start at 0, so 4 is May and 8 is September; picking a from-month after the
    // to-month lifts the to-month from May to 9.
    Q_EMIT period->toBox()->activated(4);    // to May
    Q_EMIT period->fromBox()->activated(8);  // from September raises the to-month
    QCOMPARE(period->toMonth(), 9);
    QCOMPARE(period->toBox()->month(), 9);
    period->applyButton()->click();
    QTRY_VERIFY(!BottomSheet::openIn(screen));
    BillViewModel* vm = listModel(screen);
    // Applying the sheet turns the picked months into whole-month dates, 1 September to 30
    // September 2025.
    QCOMPARE(*vm->fromDate, QDate(2025, 9, 1));
    QCOMPARE(*vm->toDate, QDate(2025, 9, 30));
    // Only the September in bill passes both the type and the period filter.
    QTRY_COMPARE(screen->cards().size(), 1);
    screen->typeButton("out")->click();  // the other type, same period
    QTRY_COMPARE(vm->type, QStringLiteral("out"));
    QTRY_COMPARE(screen->cards().size(), 1);
    QCOMPARE(vm->bills.first().type, std::optional<QString>("out"));
    // The period label shows dates as dd/MM/yyyy.
    QVERIFY(screen->findChild<QLabel*>("periodLabel")->text().contains("01/09/2025"));
  }

  void deletingSendsOnlyExistingServerIds() {
    TestEnv env;
    FakeServer server;
    // The bulk-action endpoint answers 200 with an empty object, so the delete is taken as
    // accepted.
    server.reply("/api/bill/bulk-action", 200, "{}");
    env.setInstallSettings({{"pos_api_base_url", server.baseUrl()}});
    env.setSetting("is_online", "1");
    SecureStore::instance().write("token_pos",
                                  JsonUtil::dump(Json{{"access_token", "tok"}, {"refresh_token", "r"}, {"expires_at", 1}}));
    // Backend id 70, backend id 0 and no backend id: only 70 counts as a row the server knows
    // about.
    bill("in", "2025-01-01 10:00:00", {{"id_backend", 70}});
    bill("in", "2025-01-02 10:00:00", {{"id_backend", 0}});
    bill("in", "2025-01-03 10:00:00");
    Navigator nav(PosBillRoutes::routes());
    bills::IndexScreen* screen = openList(nav);
    QTRY_COMPARE(screen->cards().size(), 3);
    QVERIFY(screen->isOnline);

    screen->handleMenuAction(bills::IndexScreen::BillAction::deleteSelected);  // nothing selected: no question
    // The short wait gives a confirm dialog time to appear if one were going to.
    QTest::qWait(20);
    QVERIFY(!screen->window()->findChild<QDialog*>("confirmDialog"));

    screen->handleMenuAction(bills::IndexScreen::BillAction::selectAll);
    QTRY_COMPARE(screen->selection().selectedIds.size(), 3);
    // backendIds drops the zero and the missing ids, leaving only 70.
    QCOMPARE(screen->selection().backendIds(), QList<qint64>{70});
    screen->handleMenuAction(bills::IndexScreen::BillAction::deleteSelected);
    QDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = screen->window()->findChild<QDialog*>("confirmDialog")) && dialog->isVisible());
    dialog->findChild<QPushButton*>("confirmYes")->click();
    QTRY_COMPARE(server.requests().size(), 1);
    // The server is sent only id 70, yet the count below shows all three local rows are removed.
    QCOMPARE(server.lastRequest().body, QByteArray(R"({"ids":[70],"action":"delete"})"));
    QTRY_COMPARE(Sql::scalar("SELECT count(*) FROM pos_bills").toInt(), 0);
    QTRY_VERIFY(screen->cards().isEmpty());
    // A finished delete also leaves selection mode.
    QVERIFY(!screen->selection().isSelectionMode);
  }

  void cardGating() {
    TestEnv env;
    // The cart is attached only to the out bill below.
    const qint64 cart = Sql::insert("pos_carts", {{"name", "DH"}, {"user_id", 1}, {"quantity", 1}});
    GuestModel buyer(QStringLiteral("Trần Thị Bích Ngọc"));
    const qint64 guest = *GuestModel::save(buyer).id;
    bill("in", "2025-01-01 10:00:00", {{"guest_id", guest}, {"invoice_code", "C1"}});
    bill("out", "2025-01-02 10:00:00",
         {{"guest_id", guest}, {"cart_id", cart}, {"vat_percent", 8.25}, {"invoice_no", "1"}, {"invoice_code", "C2"}});
    Navigator nav(PosBillRoutes::routes());
    bills::IndexScreen* screen = openList(nav);
    QTRY_COMPARE(screen->cards().size(), 2);
    // The out bill, created later, comes first in the list.
    ExpandableCard* sale = screen->cards()[0];
    ExpandableCard* purchase = screen->cards()[1];
    // The update button and the guest line are shown only on the sale card.
    QVERIFY(sale->body()->findChild<QToolButton*>("updateInvoiceButton"));
    QVERIFY(sale->body()->findChild<QLabel*>("guestLine")->text().contains("Trần Thị Bích Ngọc"));
    QVERIFY(sale->body()->findChild<QLabel*>("vatLine")->text().contains("8.25%"));
    QVERIFY(!purchase->body()->findChild<QToolButton*>("updateInvoiceButton"));
    QVERIFY(!purchase->body()->findChild<QLabel*>("guestLine"));
    // The purchase keeps the default VAT of 10, shown with one decimal.
    QVERIFY(purchase->body()->findChild<QLabel*>("vatLine")->text().contains(": 10.0% "));
    // With no invoice_no, the number line shows only a separator and the code C1.
    QCOMPARE(purchase->body()->findChild<QLabel*>("invoiceNumberLine")->text(), QStringLiteral(" - C1"));
    QCOMPARE(purchase->body()->findChild<QLabel*>("taxCodeLine")->text(), QString());

    // The update reports through the e-invoice view model's messages, never a success.
    sale->body()->findChild<QToolButton*>("updateInvoiceButton")->click();
    // No e-invoice login is stored in this environment, so the update stops at the
    // empty-credentials message.
    QTRY_VERIFY(snackText(&nav).contains("Tên và mật khẩu đăng nhập hóa đơn điện tử trống!"));
  }

  void previewSaveAndBack() {
    TestEnv env;
    const QString path = env.path("hd.xml");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A minimal invoice: seller name and tax code, a buyer with no tax code, and net and grand
    // totals.
    file.write("<HDon><TTChung><PBan>2.1.0</PBan><KHHDon>C25TAA</KHHDon><NLap>2025-03-05</NLap></TTChung>"
               "<NDHDon><NBan><Ten>Công ty A</Ten><MST>0101</MST></NBan><NMua><Ten>Shop</Ten></NMua>"
               "<TToan><TgTCThue>1000</TgTCThue><TgTTTBSo>1080</TgTTTBSo></TToan></NDHDon></HDon>");
    file.close();
    Navigator nav(PosBillRoutes::routes());
    bills::IndexScreen* screen = openList(nav);
    // Swapping in filePicker lets importXml read this file without opening a file dialog.
    screen->filePicker = [path] { return std::optional<QString>(path); };

    screen->handleMenuAction(bills::IndexScreen::BillAction::importXml);
    QTRY_VERIFY(qobject_cast<bills::XmlPreviewPage*>(nav.topPage()->screen()));
    auto* page = qobject_cast<bills::XmlPreviewPage*>(nav.topPage()->screen());
    QStringList values;
    for (QLabel* value : page->findChildren<QLabel*>("previewValue")) values << value->text();
    // The grand total 1080 is shown with one decimal.
    QVERIFY(values.contains("1080.0"));
    QVERIFY(values.contains("Công ty A - 0101"));
    QVERIFY(values.contains(QStringLiteral("Shop - ")));  // the buyer's missing tax code shows as nothing
    page->findChild<QToolButton*>("previewBackButton")->click();  // back: nothing is stored
    // Depth 1 means only the list is left on the navigator.
    QTRY_COMPARE(nav.depth(), 1);
    // The wait gives any late write a chance to land before the rows are counted.
    QTest::qWait(20);
    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_bills").toInt(), 0);

    screen->handleMenuAction(bills::IndexScreen::BillAction::importXml);
    QTRY_VERIFY(qobject_cast<bills::XmlPreviewPage*>(nav.topPage()->screen()));
    // The second import is saved, which stores one bill, closes the preview and refreshes the
    // list.
    qobject_cast<bills::XmlPreviewPage*>(nav.topPage()->screen())->saveButton()->click();
    QTRY_COMPARE(nav.depth(), 1);
    QTRY_COMPARE(Sql::scalar("SELECT count(*) FROM pos_bills").toInt(), 1);
    QTRY_COMPARE(screen->cards().size(), 1);
    QTRY_COMPARE(snackText(&nav), QStringLiteral("OK"));
  }

  // An invoice of many goods lines opens with a page of cards; scrolling to the end of
  // what is drawn draws the next page, until every line is shown.
  void previewDrawsGoodsLinesAPageAtATime() {
    TestEnv env;
    Json items = Json::array();
    // Two full pages and a third, smaller one, so the last load draws fewer cards than a page.
    const int all = 2 * bills::XmlPreviewPage::kItemPage + 30;
    for (int i = 0; i < all; ++i) items.push_back({{"name", "Hàng " + std::to_string(i)}, {"quantity", 1}, {"amount", 1000}});
    Navigator nav(PosBillRoutes::routes());
    nav.resize(1000, 800);
    nav.show();
    // The page is built straight from JSON, so no XML file is involved.
    nav.push([items](RouteContext&) -> QWidget* { return new bills::XmlPreviewPage(XmlInvoice{std::make_shared<const Json>(Json{{"items", items}, {"total", 1000}})}); });
    QTRY_VERIFY(qobject_cast<bills::XmlPreviewPage*>(nav.topPage()->screen()));
    auto* page = qobject_cast<bills::XmlPreviewPage*>(nav.topPage()->screen());
    const auto cards = [page] { return page->findChildren<QWidget*>(QStringLiteral("previewItem")).size(); };
    // A few turns of the event loop let the first page draw before the cards are counted.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    QCOMPARE(cards(), bills::XmlPreviewPage::kItemPage);
    auto* scroll = page->findChild<QScrollArea*>();
    // step is capped at all, so the loop still ends if scrolling never draws more cards.
    for (int step = 0; step < all && cards() < all; ++step) {
      const auto before = cards();
      QTRY_VERIFY([&] {
        // The scroll is repeated on each retry because the maximum grows once new cards are laid
        // out.
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        return cards() > before;
      }());
    }
    QCOMPARE(cards(), all);
    QCOMPARE(page->itemsShown(), all);
    // The paging marker is removed once every line is drawn.
    QTRY_VERIFY(!page->findChild<QWidget*>(QStringLiteral("previewPaging")));
    QVERIFY(page->saveButton());
  }

  void stockInRowsSupplierAndUnits() {
    TestEnv env;
    Navigator nav(PosBillRoutes::routes());
    nav.resize(1000, 800);
    nav.show();
    nav.pushNamed("/pos-bill-add");
    auto* form = qobject_cast<bills::AddScreen*>(nav.topPage()->screen());
    // A new form starts with one row whose button adds rows.
    QTRY_COMPARE(form->rowCount(), 1);
    QCOMPARE(form->rowButton(0)->objectName(), QStringLiteral("addRowButton"));
    form->rowButton(0)->click();
    QCOMPARE(form->rowCount(), 2);
    // Only the last row carries the add button; every earlier row gets a remove button.
    QCOMPARE(form->rowButton(0)->objectName(), QStringLiteral("removeRowButton"));
    QCOMPARE(form->rowButton(1)->objectName(), QStringLiteral("addRowButton"));
    form->row(1)->nameController->setText("Đen");
    // Removing row 0 shifts the typed row up, so its text survives as row 0.
    form->rowButton(0)->click();
    QCOMPARE(form->rowCount(), 1);
    QCOMPARE(form->row(0)->nameController->text(), QStringLiteral("Đen"));

    QCOMPARE(form->supplierName, QStringLiteral("Guest"));
    GuestModel blank(QStringLiteral("  "));
    blank.nameSort = QStringLiteral(" ");
    // A name and sort key that are only spaces leave the supplier unchanged.
    form->pickSupplier(blank);
    QCOMPARE(form->supplierName, QStringLiteral("Guest"));
    GuestModel named(QStringLiteral("Công ty B"));
    form->pickSupplier(named);
    QCOMPARE(form->supplierName, QStringLiteral("Công ty B"));
    named.nameSort = QStringLiteral("B");
    // A non-blank nameSort is preferred over name.
    form->pickSupplier(named);
    QCOMPARE(form->supplierName, QStringLiteral("B"));

    // With no units stored, the empty box is shown instead of the combo box.
    QVERIFY(form->findChild<QFrame*>("unitEmptyBox")->isVisible());
    QVERIFY(!form->unitBox()->isVisible());
    const qint64 unit = Sql::insert("pos_units", {{"name", "Hộp"}, {"name_short", "Hộp"}});
    // New units appear only after reloadUnits is called.
    form->reloadUnits();
    QVERIFY(form->unitBox()->isVisible());
    QCOMPARE(form->unitBox()->itemText(0), QStringLiteral("Hộp"));
    Q_EMIT form->unitBox()->activated(0);
    QCOMPARE(form->chosenUnitId, std::optional<qint64>(unit));
    Sql::remove("pos_units", "id = ?", {unit});
    Sql::insert("pos_units", {{"name", "Cái"}, {"name_short", "Cái"}});
    form->reloadUnits();
    QCOMPARE(form->unitBox()->currentIndex(), -1);  // the chosen unit is gone: no choice shown

    // Saving this unfilled form keeps the page open and writes nothing to the bill, product or
    // variant tables.
    form->saveButton()->click();
    QCOMPARE(nav.depth(), 1);
    for (const char* table : {"pos_bills", "pos_products", "pos_product_variants"})
      QCOMPARE(Sql::scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt(), 0);
  }
};

POS_TEST(BillScreensTest)
#include "bill_screens_test.moc"
