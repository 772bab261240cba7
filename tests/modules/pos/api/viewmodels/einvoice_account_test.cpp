/*
 * Checks the e-invoice account against a provider served on loopback, with the clock pinned at
 * kNow seconds. Each test builds a ProviderWorld, which points the install settings at the fake
 * server and fixes the clock source until it is destroyed. Tokens, credentials and template data
 * live in SecureStore under the EinvoiceStore keys, so one test can seed what a later call reads.
 * Calls return NotifyBack or optional results through futures that awaitFuture waits on, and the
 * fake server's recorded requests show what reached the provider and in what form.
 */
#include <QSignalSpy>
#include <QTest>

#include "config/async.h"
#include "config/clock.h"
#include "config/install_settings.h"
#include "config/json.h"
#include "config/secure_store.h"
#include "modules/pos/api/services/einvoice_api.h"
#include "modules/pos/api/viewmodels/api_get_list_view_model.h"
#include "modules/pos/api/viewmodels/api_login_invoce_view_model.h"
#include "modules/pos/api/viewmodels/auth_pos_invoice_view_model.h"
#include "modules/pos/api/viewmodels/login_view_model.h"
#include "support/fake_server.h"
#include "support/json_compare.h"
#include "support/test_env.h"
#include "support/test_registry.h"

namespace {
// In seconds; token expiry is judged against this value, so a stored expires_at of exactly kNow
// already counts as expired while kNow + 1 does not.
constexpr qint64 kNow = 1'700'000'000;
// The password sent in login bodies, and one of the strings no captured log line may contain.
const QString kPassword = QStringLiteral("Mk#secret-9");
// The provider path of the template lookup; replies are registered against it to change the answer
// between calls.
const QString kTemplates = QStringLiteral("/services/einvoiceapplication/api/InvoiceAPI/InvoiceUtilsWS/getAllInvoiceTemplates");

// The provider on loopback, the clock fixed at kNow.
struct ProviderWorld {
  // env and server are constructed before this body runs, so the server's base URL is ready to go
  // into the settings; the test tax code and series set here are what the template body and the
  // draft path read.
  ProviderWorld() {
    env.setInstallSettings({{InstallSettings::kEinvoiceApiUrl, server.baseUrl()},
                            {InstallSettings::kEinvoiceTestTaxCode, "0100109106"},
                            {InstallSettings::kEinvoiceTestInvoiceSeries, "K24TAA"}});
    // The source returns milliseconds, so kNow becomes 1,700,000,000,000.
    Clock::setSource([] { return kNow * 1000; });
  }
  // Clears the fixed source so the pinned time does not outlive the world.
  ~ProviderWorld() { Clock::setSource({}); }

  static std::optional<QString> stored(const char* key) { return SecureStore::instance().read(QString::fromLatin1(key)); }
  static void store(const char* key, const QString& value) { SecureStore::instance().write(QString::fromLatin1(key), value); }
  // Writes a token record as JSON text under kToken; expiresAt is a Json rather than a number so a
  // test can also store a string such as "soon".
  static void storeToken(const Json& expiresAt, const QString& access = QStringLiteral("old-token")) {
    Json record = Json::object();
    record["type"] = "viettel";
    record["access_token"] = access.toStdString();
    record["refresh_token"] = "r";
    record["expires_at"] = expiresAt;
    store(EinvoiceStore::kToken, JsonUtil::dump(record));
  }
  // Request paths in arrival order, used to assert which endpoints a call reached.
  QStringList paths() const {
    QStringList list;
    for (const auto& r : server.requests()) list << r.path;
    return list;
  }

  TestEnv env;
  FakeServer server;
};

// Every debug line written while the world runs, to check that no secret reaches a log.
QStringList* captured = nullptr;
// Message handler that keeps every line only while captured points at a list; the pointer is set
// just for the span of the log test.
void capture(QtMsgType, const QMessageLogContext&, const QString& text) {
  if (captured) captured->append(text);
}
}  // namespace

class EinvoiceAccountTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // expiresAt is the expires_at the stored token must have, with 0 meaning no token may be stored
  // at all.
  void loginAnswers_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");
    QTest::addColumn<qint64>("expiresAt");  // 0: no token stored
    // created_at 1000 plus expires_in 600 gives 1600.
    QTest::newRow("full answer") << 200
                                 << QByteArray(R"({"access_token":"A1","refresh_token":"R1","expires_in":600,"created_at":1000,"data":{"u":1}})")
                                 << "save_success" << qint64(1600);
    // Without either time the token is dated from the clock: kNow + 1200.
    QTest::newRow("without times") << 200 << QByteArray(R"({"access_token":"A1"})") << "save_success" << kNow + 1200;
    QTest::newRow("refused") << 401 << QByteArray(R"({"error":"bad"})") << "username_or_password_error" << qint64(0);
    QTest::newRow("not json") << 200 << QByteArray("<html>oops</html>") << "serve_error" << qint64(0);
    QTest::newRow("not json, refused") << 500 << QByteArray("down") << "serve_error" << qint64(0);
    // A number sent as a string is refused rather than converted.
    QTest::newRow("number as text") << 200 << QByteArray(R"({"access_token":"A1","expires_in":"600"})") << "serve_error"
                                    << qint64(0);
    QTest::newRow("fraction") << 200 << QByteArray(R"({"access_token":"A1","created_at":1000.5})") << "serve_error"
                              << qint64(0);
    // A zero fraction is a whole number.
    QTest::newRow("zero fractions") << 200 << QByteArray(R"({"access_token":"A1","created_at":1000.0,"expires_in":600.0})")
                                    << "save_success" << qint64(1600);
    // 1e3 + 6e2 reads as the whole numbers 1000 and 600, again 1600.
    QTest::newRow("exponent form") << 200 << QByteArray(R"({"access_token":"A1","created_at":1e3,"expires_in":6e2})")
                                   << "save_success" << qint64(1600);
    QTest::newRow("past 64 bits") << 200 << QByteArray(R"({"access_token":"A1","expires_in":18446744073709551615})")
                                  << "serve_error" << qint64(0);
    // 9.3e18 is past the largest signed 64-bit value (about 9.22e18), so it is refused.
    QTest::newRow("real past 64 bits") << 200 << QByteArray(R"({"access_token":"A1","created_at":9.3e18})")
                                       << "serve_error" << qint64(0);
    // Each part fits in 64 bits, but 9223372036854775000 + 1000 passes 9223372036854775807, so the
    // sum is refused.
    QTest::newRow("sum past 64 bits")
        << 200 << QByteArray(R"({"access_token":"A1","created_at":9223372036854775000,"expires_in":1000})") << "serve_error"
        << qint64(0);
  }
  void loginAnswers() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    QFETCH(qint64, expiresAt);
    ProviderWorld world;
    world.server.reply("/auth/login", status, body);

    const NotifyBack result = awaitFuture(ApiLoginInvoceViewModel::loginViettel("shop01", kPassword));
    QCOMPARE(result.message, message);
    // status is true only for the save_success answer; every other row reports failure.
    QCOMPARE(result.status, message == "save_success");
    const auto request = world.server.lastRequest();
    QCOMPARE(request.method, QStringLiteral("POST"));
    QCOMPARE(request.header("content-type"), QByteArray("application/json"));
    // The login itself carries no bearer token.
    QVERIFY(request.header("authorization").isEmpty());
    JSON_COMPARE(JsonUtil::parse(request.body), Json::parse(R"({"username":"shop01","password":"Mk#secret-9"})"));

    // A fresh TestEnv per world means any stored token here came from this login.
    const auto token = AuthPosInvoiceViewModel::getToken();
    QCOMPARE(token.has_value(), expiresAt != 0);
    if (!token) return;
    JSON_COMPARE((*token)["type"], Json("viettel"));
    JSON_COMPARE((*token)["access_token"], Json("A1"));
    QCOMPARE((*token)["expires_at"].get<qint64>(), expiresAt);
    // The answer's "data" object is passed through in the result.
    if (status == 200 && body.contains("data")) QCOMPARE(result.data.toMap().value("u").toInt(), 1);
  }

  // expiresAt is JSON text so a row can store a number or a string; a null loaded means loadToken
  // must leave expires_at null.
  void expiryEdges_data() {
    QTest::addColumn<QString>("expiresAt");  // JSON text
    QTest::addColumn<QVariant>("loaded");
    QTest::addColumn<bool>("expired");
    QTest::newRow("this second") << QString::number(kNow) << QVariant(kNow) << true;
    QTest::newRow("one second on") << QString::number(kNow + 1) << QVariant(kNow + 1) << false;
    // A string of digits is read as that number.
    QTest::newRow("digits as text") << QString("\"%1\"").arg(kNow + 60) << QVariant(kNow + 60) << false;
    // Text that is no number leaves no expiry and counts as expired.
    QTest::newRow("other text") << QString("\"soon\"") << QVariant() << true;
  }
  void expiryEdges() {
    QFETCH(QString, expiresAt);
    QFETCH(QVariant, loaded);
    QFETCH(bool, expired);
    ProviderWorld world;
    world.storeToken(Json::parse(expiresAt.toStdString()));
    // loadToken gives expires_at and a derived isExpired flag side by side.
    const auto token = AuthPosInvoiceViewModel::loadToken();
    QVERIFY(token);
    QCOMPARE(token->value("expires_at").isNull(), loaded.isNull());
    if (!loaded.isNull()) QCOMPARE(token->value("expires_at").toLongLong(), loaded.toLongLong());
    QCOMPARE(token->value("isExpired").toBool(), expired);
    // Expired or not, a stored token counts as logged in.
    AuthPosInvoiceViewModel auth;
    auth.checkLoginStatus();
    QVERIFY(auth.isLoggedIn);
  }

  // A token stored at kNow - 5 is expired.
  void expiredTokenIsRenewedOnlyFromRememberedCredentials() {
    ProviderWorld world;
    world.server.reply("/auth/login", 200, R"({"access_token":"NEW","expires_in":1200})");
    world.storeToken(kNow - 5);
    // Without remembered credentials nothing can renew it.
    QCOMPARE(awaitFuture(AuthPosInvoiceViewModel::getValidAccessToken()), std::nullopt);
    // The template lookup goes through the same token path and reports token_empty; no request
    // reaches the server.
    QCOMPARE(awaitFuture(ApiGetListViewModel::layThongTinHoaDonPhatHanh()).message, QStringLiteral("token_empty"));
    QVERIFY(world.server.requests().isEmpty());

    world.store(EinvoiceStore::kUsername, "shop01");
    world.store(EinvoiceStore::kPassword, kPassword);
    // With the username and password stored, renewal is a fresh login that sends the stored
    // password.
    QCOMPARE(awaitFuture(AuthPosInvoiceViewModel::getValidAccessToken()), std::optional<QString>("NEW"));
    QCOMPARE(world.paths(), QStringList{"/auth/login"});  // a new login, no refresh call
    JSON_COMPARE(JsonUtil::parse(world.server.lastRequest().body)["password"], Json(kPassword.toStdString()));
    // The renewed token is used as it is while valid.
    QCOMPARE(awaitFuture(AuthPosInvoiceViewModel::getValidAccessToken()), std::optional<QString>("NEW"));
    // The new token, from expires_in 1200, stays valid until kNow + 1200, so the second call sends
    // nothing.
    QCOMPARE(world.server.requests().size(), 1);
  }

  // Remember and auto login are stored even when the provider refuses the login.
  void loginFormStoresItsChoicesWhateverTheOutcome() {
    ProviderWorld world;
    world.server.reply("/auth/login", 401, R"({})");
    api::LoginViewModel vm;
    vm.toggleRememberMe(true);
    vm.toggleAutoLogin(true);
    NotifyBack r = awaitFuture(vm.login("shop01", kPassword, "viettel"));
    QCOMPARE(r.message, QStringLiteral("username_or_password_error"));
    QCOMPARE(world.stored(EinvoiceStore::kUsername), std::optional<QString>("shop01"));
    QCOMPARE(world.stored(EinvoiceStore::kPassword), std::optional<QString>(kPassword));
    QCOMPARE(world.stored(EinvoiceStore::kAutoLogin), std::optional<QString>("1"));
    QVERIFY(!vm.isLoading());

    // Remember off deletes the credentials; the auto-login choice is stored on its own.
    vm.toggleRememberMe(false);
    // The form reports login_success where loginViettel alone reports save_success.
    world.server.reply("/auth/login", 200, R"({"access_token":"A"})");
    r = awaitFuture(vm.login("shop01", kPassword, "viettel"));
    QCOMPARE(r.message, QStringLiteral("login_success"));
    QVERIFY(r.status);
    QCOMPARE(world.stored(EinvoiceStore::kUsername), std::nullopt);
    QCOMPARE(world.stored(EinvoiceStore::kPassword), std::nullopt);
    QCOMPARE(world.stored(EinvoiceStore::kAutoLogin), std::optional<QString>("1"));

    // A provider without a login of its own is not reported as logged in.
    world.server.clearRequests();
    // Requests were cleared just before, so an empty list proves "vnpt" never reached the server.
    r = awaitFuture(vm.login("shop01", kPassword, "vnpt"));
    QCOMPARE(r.status, false);
    QCOMPARE(r.message, QStringLiteral("provider_not_supported"));
    QVERIFY(world.server.requests().isEmpty());
    // The credentials were deleted above when remember was turned off, so there is nothing to log
    // in with.
    QCOMPARE(awaitFuture(vm.loginAuto()).message, QStringLiteral("error"));  // nothing remembered
  }

  // Logout removes only the token; the credentials and the stored template stay.
  void logoutKeepsCredentialsAndTemplate() {
    ProviderWorld world;
    world.storeToken(kNow + 100);
    world.store(EinvoiceStore::kUsername, "shop01");
    world.store(EinvoiceStore::kPassword, kPassword);
    world.store(EinvoiceStore::kInvoiceInfo, R"({"templateCode":"1/001"})");
    AuthPosInvoiceViewModel auth;
    QCOMPARE(auth.logout().message, QStringLiteral("logout_success"));
    auth.checkLoginStatus();
    QVERIFY(!auth.isLoggedIn);
    QVERIFY(world.stored(EinvoiceStore::kUsername));
    QVERIFY(world.stored(EinvoiceStore::kPassword));
    QVERIFY(world.stored(EinvoiceStore::kInvoiceInfo));
  }

  // The lookup sends the stored access token as a bearer header and the test tax code in the body.
  void templateLookupStoresAndClears() {
    ProviderWorld world;
    world.storeToken(kNow + 100, "TOK");
    world.server.reply(kTemplates, 200,
                       R"({"template":[{"templateCode":"1/002","invoiceSeri":"C24TBB","originalTemplateCode":"01GTKT"},{"templateCode":"x"}]})");
    NotifyBack r = awaitFuture(ApiGetListViewModel::layThongTinHoaDonPhatHanh());
    QCOMPARE(r.message, QStringLiteral("save_success"));
    const auto request = world.server.lastRequest();
    QCOMPARE(request.header("authorization"), QByteArray("Bearer TOK"));
    JSON_COMPARE(JsonUtil::parse(request.body), Json::parse(R"({"taxCode":"0100109106","invoiceType":"all"})"));
    // Only the first template is stored, with its invoiceSeri written as invoiceSeries; the second
    // entry is dropped.
    JSON_COMPARE(JsonUtil::parse(*world.stored(EinvoiceStore::kInvoiceInfo)),
             Json::parse(R"({"templateCode":"1/002","invoiceSeries":"C24TBB","originalTemplateCode":"01GTKT"})"));

    // No "template": success, and nothing stored (the earlier data is gone).
    world.server.reply(kTemplates, 200, R"({"other":1})");
    QCOMPARE(awaitFuture(ApiGetListViewModel::layThongTinHoaDonPhatHanh()).message, QStringLiteral("save_success"));
    QCOMPARE(world.stored(EinvoiceStore::kInvoiceInfo), std::nullopt);

    // An empty list, a 500 and a body that is not JSON each fail and clear the stored template,
    // which is seeded again on every pass so each clear shows.
    for (const auto& [status, body] : QList<QPair<int, QByteArray>>{{200, R"({"template":[]})"}, {500, R"({})"}, {200, "nope"}}) {
      world.store(EinvoiceStore::kInvoiceInfo, R"({"templateCode":"old"})");
      world.server.reply(kTemplates, status, body);
      QCOMPARE(awaitFuture(ApiGetListViewModel::layThongTinHoaDonPhatHanh()).message, QStringLiteral("serve_backend_error"));
      QCOMPARE(world.stored(EinvoiceStore::kInvoiceInfo), std::nullopt);
    }
  }

  void draftBodyAndPath() {
    ProviderWorld world;
    world.storeToken(kNow + 100, "TOK");
    const QString path =
        "/services/einvoiceapplication/api/InvoiceAPI/InvoiceWS/createOrUpdateInvoiceDraft/0100109106";
    // The test tax code ends the draft path.
    world.server.reply(path, 200, R"({"errorCode":null})");
    NotifyBack r = awaitFuture(ApiGetListViewModel::sentInvoiceDarf());
    QCOMPARE(r.message, QStringLiteral("Đã gửi hóa đơn nháp đi"));
    QVERIFY(r.status);
    const Json sent = JsonUtil::parse(world.server.lastRequest().body);
    const Json expected = Json::parse(R"({
      "generalInvoiceInfo": {"invoiceType":"1","templateCode":"1/001","invoiceSeries":"K24TAA","invoiceIssuedDate":"",
        "currencyCode":"VND","DetailedListNo":"","DetailedListDate":"","adjustmentType":"1","adjustedNote":"",
        "adjustmentInvoiceType":"","originalInvoiceIssueDate":"","paymentStatus":false,"cusGetInvoiceRight":true,
        "transactionUuid":"korbi_pos0022","reservationCode":""},
      "payments": [{"paymentMethod":"2","paymentMethodName":"CK"}],
      "itemInfo": [{"lineNumber":1,"itemCode":"","itemName":"Bộ củ cáp sạc C103C","unitName":"bộ","itemNote":"",
        "unitPrice":65000,"quantity":1,"itemTotalAmountWithoutTax":65000,"taxAmount":5200,"itemTotalAmountWithTax":70200,
        "itemTotalAmountAfterDiscount":70200,"taxPercentage":8,"customTaxAmount":"0","discount":0,"itemDiscount":0,
        "batchNo":"","expDate":""}]})");
    JSON_COMPARE(sent, expected);
    QCOMPARE(sent.begin().key(), std::string("generalInvoiceInfo"));  // members in order

    // A 400 answer is reported as serve_backend_error.
    world.server.reply(path, 400, R"({"errorCode":"X"})");
    QCOMPARE(awaitFuture(ApiGetListViewModel::sentInvoiceDarf()).message, QStringLiteral("serve_backend_error"));
    // A missing installation value is named, and nothing is sent.
    world.env.setInstallSettings({{InstallSettings::kEinvoiceApiUrl, world.server.baseUrl()}});
    // Cleared so that the emptiness check below sees only the next call.
    world.server.clearRequests();
    r = awaitFuture(ApiGetListViewModel::sentInvoiceDarf());
    QVERIFY(r.message.contains("einvoice_test_tax_code"));
    QVERIFY(world.server.requests().isEmpty());
  }

  // encodeForm escapes +, space, & and = as %2B, %20, %26 and %3D, and leaves the underscore;
  // pathSegment escapes / and ?.
  void formAndPathEncoding() {
    QCOMPARE(EinvoiceApi::encodeForm({{"supplierTaxCode", "01+2 3&x=y"}, {"transactionUuid", "korbi_pos_7"}}),
             QByteArray("supplierTaxCode=01%2B2%203%26x%3Dy&transactionUuid=korbi_pos_7"));
    QCOMPARE(EinvoiceApi::pathSegment("0101/23?4"), QStringLiteral("0101%2F23%3F4"));
  }

  void noSecretReachesTheLog() {
    ProviderWorld world;
    QStringList lines;
    captured = &lines;
    const auto previous = qInstallMessageHandler(capture);
    world.server.reply("/auth/login", 200, R"({"access_token":"SECRET-ACCESS","refresh_token":"SECRET-REFRESH"})");
    // A catch-all handler that gives the draft and template calls a 200 answer.
    world.server.setHandler([](const FakeServer::Request&) { return FakeServer::Response{200, R"({"ok":true})", "application/json", {}}; });
    awaitFuture(ApiLoginInvoceViewModel::loginViettel("shop01", kPassword));
    awaitFuture(ApiGetListViewModel::sentInvoiceDarf());
    awaitFuture(ApiGetListViewModel::layThongTinHoaDonPhatHanh());
    // The previous handler is restored and the pointer cleared before any check, so QTest's own
    // output is not captured and nothing writes into lines after it goes out of scope.
    qInstallMessageHandler(previous);
    captured = nullptr;
    QVERIFY(!lines.isEmpty());  // the draft's answer was logged
    // Every captured line is checked against the password and both tokens; a failing line is
    // printed.
    for (const QString& line : lines)
      for (const QString& secret : {kPassword, QStringLiteral("SECRET-ACCESS"), QStringLiteral("SECRET-REFRESH")})
        QVERIFY2(!line.contains(secret), qPrintable(line));
  }
};

POS_TEST(EinvoiceAccountTest)
#include "einvoice_account_test.moc"
