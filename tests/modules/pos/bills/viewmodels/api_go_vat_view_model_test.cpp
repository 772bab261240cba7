/*
 * Tests the e-invoice issuing flow of ApiGoVatViewModel against a FakeServer on loopback: a
 * get-hash request, a signing helper run on the returned hash, an insert-signature request, then a
 * held delay and a look-up by transaction uuid that completes the bill. IssueWorld builds the shop
 * settings, the stored login, token and template data, the server's three answer slots and the
 * signing script, and it records every message the view model emits. Each test changes a slot,
 * setting or script before calling sentInvoicePart1, then checks the recorded messages, the
 * pos_bills row and the requests the server saw.
 */
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTest>
#include <functional>

#include "config/app_paths.h"
#include "config/install_settings.h"
#include "config/json.h"
#include "config/secure_store.h"
#include "config/sql.h"
#include "modules/pos/api/viewmodels/auth_pos_invoice_view_model.h"
#include "modules/pos/bills/viewmodels/api_go_vat_view_model.h"
#include "support/fake_server.h"
#include "support/json_compare.h"
#include "support/test_env.h"
#include "support/test_registry.h"

namespace {
// Path prefix shared by the three provider endpoints; answer() matches incoming paths against it.
const QString kApi = QStringLiteral("/services/einvoiceapplication/api/InvoiceAPI/InvoiceWS/");
// 14 characters with a branch suffix; the "tax code" fault uses a value that trims to 9 digits and
// is refused before any request.
const QString kTaxCode = QStringLiteral("0101234567-001");
// Must equal hashString in the default hash slot, so the helper's argument and the
// insert-signature body can be compared with it.
const QString kHash = QStringLiteral("SGFzaE9mSW52b2ljZQ==");
// The signing script prints this as its last line, after "token ready", so the signature sent must
// be that line alone.
const QString kSignature = QStringLiteral("U2lnbmVkQnlUb2tlbg==");
const QString kPassword = QStringLiteral("Mk#secret-9");

// One emission of the view model's message signal; the tests compare both the texts and the
// statuses in order.
struct Message {
  bool status;
  QString text;
};

// A shop with e-invoicing set up: settings, remembered provider login, a valid token, the
// template data, the provider on loopback and a stand-in signing helper.
class IssueWorld {
 public:
  // The data dir is set first because the signing script is written below it, where the view model
  // looks for the helper.
  IssueWorld() {
    AppPaths::setDataDir(env.path("data"));
    // Points the e-invoice API at the fake server, so every provider call lands in answer() and in
    // server.requests().
    env.setInstallSettings({{InstallSettings::kEinvoiceApiUrl, server.baseUrl()},
                            {InstallSettings::kHelperAppKey, "K3y-0f-15-chars"},
                            {InstallSettings::kEinvoiceSellerCityName, "Hà Nội"},
                            {InstallSettings::kEinvoiceSellerWebsite, "https://shop.example.vn"}});
    // The token serial keeps its surrounding spaces; the expected certificateSerial shows it is
    // sent untrimmed.
    for (const auto& [code, value] : QList<QPair<QString, QString>>{{"company_tax_code", kTaxCode},
                                                                     {"enable_tax", "1"},
                                                                     {"usb_token_seri", " 5403ABCDEF12 "},
                                                                     {"company_name", "Cửa hàng Korbi"},
                                                                     {"company_address", "1 Phố Huế"},
                                                                     {"company_phone", "0901000000"},
                                                                     {"company_email", "shop@example.vn"},
                                                                     {"company_bank_name", "VCB"},
                                                                     {"company_bank_number", "0011"}})
      env.setSetting(code, value);
    store(EinvoiceStore::kUsername, "shop01");
    store(EinvoiceStore::kPassword, kPassword);
    // expires_at is an hour after now, so the stored token is used as it is and no other provider
    // path is needed (those would get 404).
    store(EinvoiceStore::kToken, QString(R"({"type":"viettel","access_token":"TOK","refresh_token":"R","expires_at":%1})")
                                     .arg(QDateTime::currentSecsSinceEpoch() + 3600));
    // templateCode and invoiceSeries reappear in the hash body, and templateCode reappears in the
    // signature body.
    store(EinvoiceStore::kInvoiceInfo, R"({"templateCode":"1/001","invoiceSeries":"K24TAA","originalTemplateCode":"01GTKT"})");
    // The script writes its first argument to helper-args.txt and prints the signature last, which
    // lets the tests see both what was signed and what was sent.
    setSigner("echo 'token ready'\necho \"$1\" > '" + env.path("helper-args.txt") + "'\necho '" + kSignature + "'");
    server.setHandler([this](const FakeServer::Request& r) { return answer(r); });
  }

  // Writes straight into the SecureStore singleton; the key is converted from Latin-1.
  static void store(const char* key, const QString& value) { SecureStore::instance().write(QString::fromLatin1(key), value); }

  // Truncate lets a test replace the default script; mkpath creates the assets folders on first
  // use.
  void setSigner(const QString& body) {
    const QString path = env.path("data/assets/signhash/usbtoken1.exe");
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(("#!/bin/sh\n" + body + "\n").toUtf8());
  }
  // Empty when the script never ran; trimmed to drop the newline that echo adds.
  QString helperArgument() const {
    QFile file(env.path("helper-args.txt"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
  }

  // The provider: each path answers from its slot (status, body).
  FakeServer::Response answer(const FakeServer::Request& r) {
    // Matched by prefix because the seller tax code is appended to this path, as the hash request
    // check shows.
    if (r.path.startsWith(kApi + "createInvoiceUsbTokenGetHash/")) return {hash.first, hash.second, "application/json", {}};
    if (r.path == kApi + "createInvoiceUsbTokenInsertSignature") return {sign.first, sign.second, "application/json", {}};
    if (r.path == kApi + "searchInvoiceByTransactionUuid") return {lookup.first, lookup.second, "application/json", {}};
    return {404, {}, "application/json", {}};
  }
  // Matches by substring, so a short tail such as "GetHash" also counts get-hash requests.
  QList<FakeServer::Request> requestsTo(const QString& tail) const {
    QList<FakeServer::Request> found;
    for (const auto& r : server.requests())
      if (r.path.contains(tail)) found << r;
    return found;
  }

  // A saved sale of two lines: 100 × 2 less 10 a unit (180), and 50 × 1 without SKU or unit.
  CartModel sale(std::optional<qint64> guestId = std::nullopt, bool withLines = true) {
    // Saved before any line is added, which gives the cart the id that the transactionUuid is
    // built from.
    CartModel cart(QStringLiteral("Đơn 1"), guestId, 3, QStringLiteral("paid"), 1, 253, 230, 0, 23, 10);
    // banking is expected to be sent as paymentType "CK" with payment method "3".
    cart.paymentMethod = QStringLiteral("banking");
    CartModel::save(cart);
    if (withLines) {
      // Unit discount 10 on price 100, quantity 2: (100 − 10) × 2 = 180 without tax, 10% tax 18,
      // 198 with tax.
      cart.items << CartItemModel({.name = "Ốp lưng", .quantity = 2, .sku = QString("OP-1"), .unitName = QString("chiếc"),
                                   .price = 100, .discount = 10});
      // No SKU and no unit: expected as itemCode "" and unitName "cái"; 50 × 1 = 50, tax 5, 55.
      cart.items << CartItemModel({.name = "Cáp sạc", .quantity = 1, .price = 50});
    }
    return cart;
  }

  // The view model with its messages recorded and the pause before the look-up held.
  std::unique_ptr<ApiGoVatViewModel> viewModel() {
    auto vm = std::make_unique<ApiGoVatViewModel>();
    // The view model is the connection context, so recording stops when it is destroyed.
    QObject::connect(vm.get(), &ApiGoVatViewModel::message, vm.get(),
                     [this](const NotifyBack& m) { messages << Message{m.status, m.message}; });
    // The pause before the look-up is stored instead of run; a test calls pending() to go on, and
    // an empty pending after a failure shows the flow never reached it.
    vm->setDelay([this](std::function<void()> then) { pending = std::move(then); });
    return vm;
  }

  // No ORDER BY; each test keeps at most one bill, so the first row is the sale's bill.
  static std::optional<QVariantMap> bill() { return Sql::selectOne("SELECT * FROM pos_bills LIMIT 1"); }
  static int bills() { return Sql::scalar("SELECT count(*) FROM pos_bills").toInt(); }

  QStringList texts() const {
    QStringList list;
    for (const auto& m : messages) list << m.text;
    return list;
  }
  // Only the last message counts, so QTRY_VERIFY waits until the flow has reached the given text.
  bool ended(const QString& last) const { return !messages.isEmpty() && messages.last().text == last; }
  bool hasSuccess() const {
    for (const auto& m : messages)
      if (m.status && m.text == "success") return true;
    return false;
  }

  TestEnv env;
  FakeServer server;
  // Default answers: a hash equal to kHash, a signature result with TX-SIGN and CQT1, and a
  // look-up result whose transactionID and codeOfTax differ, so the test can tell which step wrote
  // each column.
  QPair<int, QByteArray> hash{200, QByteArray(R"({"result":{"hashString":"SGFzaE9mSW52b2ljZQ=="},"data":{"id":7}})")};
  QPair<int, QByteArray> sign{
      200, R"({"result":{"invoiceNo":"K24TAA0000001","transactionID":"TX-SIGN","reservationCode":"RC1","codeOfTax":"CQT1"}})"};
  QPair<int, QByteArray> lookup{
      200,
      R"({"result":[{"invoiceNo":"K24TAA0000001","transactionID":"TX-LOOKUP","reservationCode":"RC1","codeOfTax":"CQT2"}],"data":"d"})"};
  QList<Message> messages;
  std::function<void()> pending;
};
}  // namespace

class ApiGoVatViewModelTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Trace: hash, helper, signature, bill completed with the signed values, then the held look-up
  // overwrites the tracking code and the tax authority code.
  void successSendsTheRealHashAndSignatureAndCompletesTheBill() {
    IssueWorld world;
    GuestModel guest(QStringLiteral("Nguyễn Văn An"));
    guest.taxCode = QStringLiteral("0312345678");
    guest = GuestModel::save(guest);
    CartModel cart = world.sale(guest.id);
    auto vm = world.viewModel();
    vm->sentInvoicePart1(cart);

    // The last message before the held pause; at this point the bill is already completed from the
    // signature answer.
    QTRY_VERIFY(world.ended("Đợi cập nhật lần cuối nữa"));
    QVERIFY(world.pending);
    auto bill = IssueWorld::bill();
    QCOMPARE(bill->value("status").toString(), QStringLiteral("completed"));
    QCOMPARE(bill->value("invoice_no").toString(), QStringLiteral("K24TAA0000001"));
    QCOMPARE(bill->value("ma_tra_cuu").toString(), QStringLiteral("TX-SIGN"));
    // Runs the held look-up, which produces the remaining messages.
    world.pending();
    QTRY_VERIFY(world.ended("success"));

    QCOMPARE(world.texts(), (QStringList{"begin_go", "Gửi đi thành công! Hãy đợi 1 lát chờ ký số ...", "usb_token_done",
                                         "Ký xong rồi, giờ thì đợi xác nhận chữ ký", "Xác thực xong! Tiến hành lưu lại.",
                                         "Đợi cập nhật lần cuối nữa", "Bắt đầu xử lý ...", "update_success",
                                         "update_success", "usb_token_done", "success"}));
    QList<bool> statuses;
    for (const auto& m : world.messages) statuses << m.status;
    // Only the four messages after the look-up starts carry status true; the earlier progress
    // messages are sent with false.
    QCOMPARE(statuses, (QList<bool>{false, false, false, false, false, false, false, true, true, true, true}));
    bill = IssueWorld::bill();
    QCOMPARE(IssueWorld::bills(), 1);
    QCOMPARE(bill->value("type").toString(), QStringLiteral("out"));
    QCOMPARE(bill->value("invoice_code").toString(), QStringLiteral("K24TAA0000001"));
    // Look-up values replace the TX-SIGN and CQT1 written after signing.
    QCOMPARE(bill->value("ma_tra_cuu").toString(), QStringLiteral("TX-LOOKUP"));
    QCOMPARE(bill->value("ma_cq_thue").toString(), QStringLiteral("CQT2"));
    QCOMPARE(bill->value("ma_don_hang").toString(), QStringLiteral("RC1"));

    // The helper signed the provider's hash, and its signature is what was sent.
    QCOMPARE(world.helperArgument(), "--hash=" + kHash);
    const auto hashRequests = world.requestsTo("createInvoiceUsbTokenGetHash/");
    QCOMPARE(hashRequests.size(), 1);
    // The tax code, hyphen included, is appended to the path without escaping.
    QCOMPARE(hashRequests[0].url.path(QUrl::FullyEncoded), kApi + "createInvoiceUsbTokenGetHash/" + kTaxCode);
    QCOMPARE(hashRequests[0].header("authorization"), QByteArray("Bearer TOK"));
    const auto id = QString::number(*cart.id);
    // Buyer fields the guest lacks are null; each line carries the 10% rate, and the unit discount
    // shows only in itemTotalAmountWithoutTax, with discount 0.
    const Json expected = Json::parse(QString(R"({
      "generalInvoiceInfo": {"userName":"0101234567-001","certificateSerial":" 5403ABCDEF12 ","invoiceType":"1",
        "templateCode":"1/001","invoiceSeries":"K24TAA","invoiceIssuedDate":"","currencyCode":"VND","DetailedListNo":"",
        "DetailedListDate":"","adjustmentType":"1","cusGetInvoiceRight":true,"transactionUuid":"korbi_pos_%1",
        "reservationCode":"","paymentStatus":true,"paymentType":"CK","paymentTypeName":"CK"},
      "sellerInfo": {"sellerLegalName":"Cửa hàng Korbi","sellerTaxCode":"0101234567-001","sellerAddressLine":"1 Phố Huế",
        "sellerPhoneNumber":"0901000000","sellerFaxNumber":"","sellerEmail":"shop@example.vn","sellerBankName":"VCB",
        "sellerBankAccount":"0011","sellerDistrictName":"","sellerCityName":"Hà Nội","sellerCountryCode":"84",
        "sellerWebsite":"https:\/\/shop.example.vn"},
      "buyerInfo": {"buyerName":"Nguyễn Văn An","buyerLegalName":null,"buyerTaxCode":"0312345678","buyerAddressLine":null,
        "buyerDistrictName":"","buyerCityName":"","buyerCountryCode":"84","buyerPhoneNumber":null,"buyerFaxNumber":"",
        "buyerEmail":null,"buyerBankName":null,"buyerBankAccount":null,"buyerIdType":"","buyerIdNo":"","buyerCode":"",
        "buyerBirthDay":""},
      "payments": [{"paymentMethod":"3","paymentMethodName":"TM/CK"}],
      "itemInfo": [
        {"lineNumber":1,"itemCode":"OP-1","itemName":"Ốp lưng","unitName":"chiếc","itemNote":"","unitPrice":100.0,
         "quantity":2,"itemTotalAmountWithoutTax":180.0,"taxPercentage":10.0,"taxAmount":18.0,"itemTotalAmountWithTax":198.0,
         "itemTotalAmountAfterDiscount":198.0,"customTaxAmount":"0","discount":0,"itemDiscount":0,"batchNo":"","expDate":""},
        {"lineNumber":2,"itemCode":"","itemName":"Cáp sạc","unitName":"cái","itemNote":"","unitPrice":50.0,
         "quantity":1,"itemTotalAmountWithoutTax":50.0,"taxPercentage":10.0,"taxAmount":5.0,"itemTotalAmountWithTax":55.0,
         "itemTotalAmountAfterDiscount":55.0,"customTaxAmount":"0","discount":0,"itemDiscount":0,"batchNo":"","expDate":""}]
    })").arg(id).toStdString());
    const Json sent = JsonUtil::parse(hashRequests[0].body);
    JSON_COMPARE(sent, expected);
    QStringList order;
    // The top-level key order is checked on its own, in the order the provider body is built.
    for (auto it = sent.begin(); it != sent.end(); ++it) order << QString::fromStdString(it.key());
    QCOMPARE(order, (QStringList{"generalInvoiceInfo", "sellerInfo", "buyerInfo", "payments", "itemInfo"}));

    const auto signRequests = world.requestsTo("createInvoiceUsbTokenInsertSignature");
    QCOMPARE(signRequests.size(), 1);
    JSON_COMPARE(JsonUtil::parse(signRequests[0].body),
             Json::parse(QString(R"({"supplierTaxCode":"0101234567-001","templateCode":"1/001","hashString":"%1","signature":"%2"})")
                             .arg(kHash, kSignature)
                             .toStdString()));
    const auto lookups = world.requestsTo("searchInvoiceByTransactionUuid");
    QCOMPARE(lookups.size(), 1);
    // The look-up is form-encoded, not JSON, and it carries the same transactionUuid as the hash
    // body.
    QCOMPARE(lookups[0].header("content-type"), QByteArray("application/x-www-form-urlencoded"));
    QCOMPARE(lookups[0].body, "supplierTaxCode=0101234567-001&transactionUuid=korbi_pos_" + id.toLatin1());
  }

  // billsAfter 0 shows the credential and tax code checks run before the bill is saved;
  // requestsAfter is 1 for failures at or after the get-hash call and 2 when the signature is
  // refused.
  void failingStepsEndWithTheirReason_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("last");
    QTest::addColumn<int>("billsAfter");
    QTest::addColumn<int>("requestsAfter");
    QTest::newRow("no credentials") << "credentials" << "Tên đăng nhập và mật khẩu hóa đơn điện tử trống" << 0 << 0;
    QTest::newRow("9-character tax code") << "tax code" << "tax_code_error" << 0 << 0;
    QTest::newRow("no lines") << "no lines" << "cart_empty" << 1 << 0;
    QTest::newRow("line without price") << "no price" << "Lỗi line without a price: Ốp lưng" << 1 << 0;
    QTest::newRow("no template data") << "no info" << "invoice_info_null" << 1 << 0;
    QTest::newRow("hash refused") << "hash 500" << "serve_backend_error" << 1 << 1;
    QTest::newRow("hash not json") << "hash html" << "Lỗi answer is not JSON" << 1 << 1;
    QTest::newRow("no hash") << "no hash" << "usb_token_failed" << 1 << 1;
    QTest::newRow("helper exits 3") << "helper 3" << "usb_token_failed" << 1 << 1;
    QTest::newRow("helper prints nothing") << "helper silent" << "usb_token_failed" << 1 << 1;
    QTest::newRow("signature rejected") << "sign 400" << "serve_sign_failed" << 1 << 2;
  }
  void failingStepsEndWithTheirReason() {
    QFETCH(QString, fault);
    QFETCH(QString, last);
    QFETCH(int, billsAfter);
    QFETCH(int, requestsAfter);
    IssueWorld world;
    // "no lines" builds the sale without items; every other fault keeps both lines.
    CartModel cart = world.sale(std::nullopt, fault != "no lines");
    if (fault == "credentials") SecureStore::instance().remove("password_invoice");
    // Trimmed, this is 9 characters, so it fails the tax code check.
    if (fault == "tax code") world.env.setSetting("company_tax_code", " 010123456 ");
    // Clears only the first line's price, so the message names "Ốp lưng".
    if (fault == "no price") cart.items[0].price.reset();
    if (fault == "no info") SecureStore::instance().remove("invoice_info");
    if (fault == "hash 500") world.hash = {500, R"({"errorCode":"X"})"};
    if (fault == "hash html") world.hash = {200, "<html/>"};
    if (fault == "no hash") world.hash = {200, R"({"result":{}})"};
    // A helper that exits 3 and one that prints nothing both end with usb_token_failed after a
    // single get-hash request.
    if (fault == "helper 3") world.setSigner("echo 'no token'; exit 3");
    if (fault == "helper silent") world.setSigner("exit 0");
    if (fault == "sign 400") world.sign = {400, R"({"errorCode":"BAD_SIGNATURE"})"};
    auto vm = world.viewModel();
    vm->sentInvoicePart1(cart);

    QTRY_VERIFY2(world.ended(last), qPrintable(world.texts().join(" | ")));
    // A short wait after the expected last message catches any message that would follow it.
    QTest::qWait(50);  // nothing more arrives
    QVERIFY2(world.ended(last), qPrintable(world.texts().join(" | ")));
    QVERIFY(!world.hasSuccess());
    QVERIFY(!world.pending);
    for (const auto& m : world.messages) QVERIFY(!m.status);
    // These two faults emit a single message, so they fail before begin_go.
    if (fault == "credentials" || fault == "tax code") QCOMPARE(world.messages.size(), 1);
    QCOMPARE(IssueWorld::bills(), billsAfter);
    // A bill that was saved stays pending whatever step failed.
    if (billsAfter) QCOMPARE(IssueWorld::bill()->value("status").toString(), QStringLiteral("pending"));
    QCOMPARE(world.server.requests().size(), requestsAfter);
  }

  void aSaleIsIssuedOnceAtATime() {
    IssueWorld world;
    CartModel cart = world.sale();
    auto first = world.viewModel();
    auto second = world.viewModel();
    first->sentInvoicePart1(cart);
    QTRY_VERIFY(world.ended("Đợi cập nhật lần cuối nữa"));
    const int before = world.messages.size();
    // The first view model's issuing waits in pending, so the second is refused at once: exactly
    // one more message, sent synchronously, and no second get-hash request.
    second->sentInvoicePart1(cart);
    QCOMPARE(world.messages.size(), before + 1);
    QCOMPARE(world.messages.last().text, QStringLiteral("einvoice_in_progress"));
    QCOMPARE(world.requestsTo("GetHash").size(), 1);

    world.pending();
    QTRY_VERIFY(world.ended("success"));
    // Once the first has ended, the sale can be issued again (its bill goes back to pending).
    world.pending = nullptr;
    second->sentInvoicePart1(cart);
    QTRY_VERIFY(world.ended("Đợi cập nhật lần cuối nữa"));
    QCOMPARE(world.requestsTo("GetHash").size(), 2);
    // A view model destroyed while its issuing waits lets the sale go.
    second.reset();
    world.pending = nullptr;
    first->sentInvoicePart1(cart);
    QVERIFY(world.messages.last().text != "einvoice_in_progress");
  }

  void lookUpWithEmptyResultChangesNoBill() {
    IssueWorld world;
    CartModel cart = world.sale();
    auto vm = world.viewModel();
    // Saves the bill directly and calls getEnd, so only the look-up step runs, without hash or
    // signature.
    const qint64 billId = *vm->saveFromCart(cart).id;
    world.lookup = {200, R"({"result":[]})"};
    vm->getEnd(billId, *cart.id, "pending");
    QTRY_VERIFY(world.ended("Result không đúng định dạng"));
    QCOMPARE(world.texts(), (QStringList{"Bắt đầu xử lý ...", "Result không đúng định dạng"}));
    QCOMPARE(IssueWorld::bill()->value("status").toString(), QStringLiteral("pending"));
    QVERIFY(IssueWorld::bill()->value("invoice_no").isNull());

    // A number where text belongs is a failure of the answer, not a stored "1".
    world.messages.clear();
    // invoiceNo as a number is refused with serve_backend_error, and invoice_no stays null.
    world.lookup = {200, R"({"result":[{"invoiceNo":1}]})"};
    vm->getEnd(billId, *cart.id, "pending");
    QTRY_VERIFY(world.ended("serve_backend_error"));
    QVERIFY(IssueWorld::bill()->value("invoice_no").isNull());
  }
};

POS_TEST(ApiGoVatViewModelTest)
#include "api_go_vat_view_model_test.moc"
