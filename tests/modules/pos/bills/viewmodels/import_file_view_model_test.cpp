/*
 * Tests the HTML invoice upload (ImportFileViewModel::importHtml) and the bill list download
 * (ApiGoBillViewModel::sysDowload and saveBill) against a FakeServer on loopback and the database
 * that each TestEnv sets up. Each test makes its own TestEnv and points pos_api_base_url at the
 * server's base URL. Online paths store a token first. importHtml takes a picker callable that
 * returns the file path, and awaitFuture waits for its NotifyBack. The checks cover both what the
 * server received (path, headers, multipart body) and the rows left in pos_bills, products,
 * variants and inventory movements. HeldWrite runs a competing insert on another import's behalf.
 */
#include <QFile>
#include <QTest>

#include "config/async.h"
#include "config/json.h"
#include "config/pos_api.h"
#include "config/secure_store.h"
#include "config/sql.h"
#include "modules/pos/bills/models/bill_model.h"
#include "modules/pos/bills/services/server_bill_record.h"
#include "modules/pos/bills/viewmodels/api_go_bill_view_model.h"
#include "modules/pos/bills/viewmodels/import_file_view_model.h"
#include "support/fake_server.h"
#include "support/held_write.h"
#include "support/test_env.h"
#include "support/test_registry.h"

namespace {

// The access_token "tok" is what online calls send as "Bearer tok". Without this entry, online
// uploads and downloads answer user_not_login before sending any request.
void storeToken() {
  SecureStore::instance().write(QStringLiteral("token_pos"),
                                JsonUtil::dump(Json{{"access_token", "tok"}, {"refresh_token", "r"}, {"expires_at", 1}}));
}

// The query is built by concatenation, so callers pass only literal table names.
int count(const char* table) { return Sql::scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt(); }

// The server's reading of one uploaded invoice.
QByteArray uploadAnswer(const Json& invoiceNumber) {
  // invoiceNumber is a parameter so that uploadFailures can send JSON null (nullptr) to get
  // upload_no_invoice, or "7" for the rollback case. The price is text ("150") and is later
  // checked as the variant price 150.0.
  Json data{{"invoice_number", invoiceNumber},
            {"id", 55},
            {"seller", {{"ma_so_thue", "0101"}, {"ten_nguoi_ban", "Công ty A"}}},
            {"buyer", {{"ten_nguoi_mua", "Shop B"}}},
            {"item_products", Json::array({{{"id", 9}, {"sku", "SP1"}, {"name", "Ốp"}, {"quantity", 3},
                                            {"price_in", 100}, {"price", "150"}}})},
            {"total", 300},
            {"type", "in"},
            {"created_at", "2025-03-05 10:00:00"}};
  // The server's answer wraps the invoice under a "data" key.
  return QByteArray::fromStdString(Json{{"data", data}}.dump());
}

}  // namespace

// The HTML upload and the list download against a loopback server and a real database.
class ImportFileViewModelTest : public QObject {
  Q_OBJECT

  QString htmlFile(TestEnv& env, const QString& name) {
    // The file holds the literal's UTF-8 bytes. The upload test then looks for those same bytes
    // inside the multipart body.
    const QString path = env.path(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("<html>hóa đơn</html>");
    return path;
  }

 private Q_SLOTS:
  void fileNamePartIsMadeSafe() {
    // A quote and a backslash are escaped and CR/LF are dropped: a"b\c<CR><LF>.html becomes
    // filename="a\"b\\c.html".
    QCOMPARE(PosApi::contentDisposition("files", "a\"b\\c\r\n.html"),
             QByteArray("form-data; name=\"files\"; filename=\"a\\\"b\\\\c.html\""));
    // A non-ASCII name keeps its raw UTF-8 in filename and adds a percent-encoded filename*, with
    // the space written as %20.
    QCOMPARE(PosApi::contentDisposition("files", "hóa đơn.html"),
             QByteArray("form-data; name=\"files\"; filename=\"h\xC3\xB3" "a \xC4\x91\xC6\xA1n.html\"; "
                        "filename*=UTF-8''h%C3%B3a%20%C4%91%C6%A1n.html"));
  }

  // The same body runs twice: once online with a stored token, once offline without one.
  void uploadOnlineAndOffline_data() {
    QTest::addColumn<bool>("online");
    QTest::newRow("online") << true;
    QTest::newRow("offline") << false;
  }
  void uploadOnlineAndOffline() {
    QFETCH(bool, online);
    TestEnv env;
    FakeServer server;
    // The handler gives every request the same answer, so a repeated upload reads back the same
    // invoice number.
    server.setHandler([](const FakeServer::Request&) { return FakeServer::Response{200, uploadAnswer("0000042")}; });
    env.setInstallSettings({{"pos_api_base_url", server.baseUrl()}});
    if (online) storeToken();
    const QString path = htmlFile(env, "hd.html");
    bills::ImportFileViewModel vm;
    const NotifyBack result = awaitFuture(vm.importHtml(online, "0202", [&] { return std::optional<QString>(path); }));
    QCOMPARE(result.message, online ? QStringLiteral("upload_success") : QStringLiteral("success"));
    QVERIFY(result.status);
    QVERIFY(!vm.isLoading);

    const FakeServer::Request seen = server.lastRequest();
    // Online posts go to import-file with Authorization and Accept headers. Offline posts go to
    // import-file-offline with neither header (an empty QByteArray).
    QCOMPARE(seen.path, online ? QStringLiteral("/api/bill/import-file") : QStringLiteral("/api/bill/import-file-offline"));
    QCOMPARE(seen.header("Authorization"), online ? QByteArray("Bearer tok") : QByteArray());
    QCOMPARE(seen.header("Accept"), online ? QByteArray("application/json") : QByteArray());
    QVERIFY(seen.header("Content-Type").startsWith("multipart/form-data; boundary="));
    QVERIFY(seen.body.contains("Content-Disposition: form-data; name=\"files\"; filename=\"hd.html\"\r\n"));
    QVERIFY(seen.body.contains("Content-Type: text/html\r\n"));
    QVERIFY(seen.body.contains("<html>h\xC3\xB3" "a \xC4\x91\xC6\xA1n</html>"));

    // The shop (0202) bought: the seller names the invoice; goods give a variant and stock.
    const auto bill = BillModel::getByInvoiceNumber("0000042");
    QVERIFY(bill);
    QCOMPARE(bill->name.value_or(""), QStringLiteral("Công ty A"));
    QCOMPARE(bill->idBackend.value_or(0), 55);
    QCOMPARE(bill->date.value_or(""), QStringLiteral("2025-03-05 10:00:00"));
    // The line's quantity 3 becomes one inventory movement, and the text price "150" is stored as
    // 150.0.
    QCOMPARE(Sql::scalar("SELECT quantity FROM pos_inventory_movements").toInt(), 3);
    QCOMPARE(Sql::scalar("SELECT price FROM pos_product_variants").toDouble(), 150.0);

    // The same file again: already in the register, a success that stores nothing.
    const NotifyBack again = awaitFuture(vm.importHtml(online, "0202", [&] { return std::optional<QString>(path); }));
    // A duplicate still reports status true. The two counts below prove nothing new was written.
    QCOMPARE(again.message, QStringLiteral("Hóa đơn đã tồn tại"));
    QVERIFY(again.status);
    QCOMPARE(count("pos_bills"), 1);
    QCOMPARE(count("pos_product_variants"), 1);
  }

  // Another import stores the same invoice while the server reads the file: its write is
  // held until the window's save asks for the lock, and the window must then find it.
  void invoiceStoredMeanwhileIsNotStoredTwice() {
    TestEnv env;
    FakeServer server;
    server.setHandler([](const FakeServer::Request&) { return FakeServer::Response{200, uploadAnswer("0000042")}; });
    env.setInstallSettings({{"pos_api_base_url", server.baseUrl()}});
    const QString path = htmlFile(env, "hd.html");
    bills::ImportFileViewModel vm;
    // The same invoice as another import stores it: number, total, day and direction.
    HeldWrite worker([] {
      Sql::insert("pos_bills", {{"invoice_number", "0000042"}, {"type", "in"}, {"name", "Công ty A"}, {"total", 300},
                                {"date", "2025-03-05 10:00:00"}});
    });
    // The import runs offline, so no token is needed. No products or movements appear, so nothing
    // from the upload's goods is stored once the held row is found.
    const NotifyBack result = awaitFuture(vm.importHtml(false, "0202", [&] { return std::optional<QString>(path); }));
    QVERIFY(worker.result().status);
    QCOMPARE(result.message, QStringLiteral("Hóa đơn đã tồn tại"));
    QVERIFY(result.status);
    QCOMPARE(count("pos_bills"), 1);
    QCOMPARE(count("pos_products"), 0);
    QCOMPARE(count("pos_inventory_movements"), 0);
  }

  // The list's record of an invoice another import stores while the list arrives: the
  // look-up runs under the download's write lock, finds that row and gives it the id.
  void listRecordStoredMeanwhileIsThatRow() {
    TestEnv env;
    // The held row has invoice_number "42" while the list record says "0000042" under the same
    // invoice_code. Ending with one row carrying id_backend 9 shows the look-up matches them as
    // one invoice.
    HeldWrite worker([] {
      Sql::insert("pos_bills", {{"invoice_code", "C25TAA"}, {"invoice_number", "42"}, {"type", "in"},
                                {"name", "Công ty A"}, {"total", 300}, {"date", "2025-03-05"}});
    });
    bills::ApiGoBillViewModel vm;
    const NotifyBack result = vm.saveBill(Json::array({{{"id", 9},
                                                        {"invoice_code", "C25TAA"},
                                                        {"invoice_number", "0000042"},
                                                        {"total", 300},
                                                        {"invoice_created", "2025-03-05"},
                                                        {"created_at", "2025-03-10 08:00:00"}}}));
    // result() waits for the held insert to finish before the counts are read.
    QVERIFY(worker.result().status);
    QVERIFY2(result.status, qPrintable(result.message));
    QCOMPARE(count("pos_bills"), 1);
    QCOMPARE(Sql::scalar("SELECT id_backend FROM pos_bills").toInt(), 9);
  }

  void uploadFailures() {
    TestEnv env;
    FakeServer server;
    env.setInstallSettings({{"pos_api_base_url", server.baseUrl()}});
    const QString path = htmlFile(env, "hd.html");
    bills::ImportFileViewModel vm;
    const auto pick = [&] { return std::optional<QString>(path); };

    // With no token, the call stops at user_not_login and the server receives nothing.
    QCOMPARE(awaitFuture(vm.importHtml(true, "0202", pick)).message, QStringLiteral("user_not_login"));
    QVERIFY(server.requests().isEmpty());
    // A picker that returns an empty path gives "cancel".
    QCOMPARE(awaitFuture(vm.importHtml(true, "0202", [] { return std::optional<QString>(QString()); })).message,
             QStringLiteral("cancel"));

    storeToken();
    // A null invoice_number in the answer is refused with upload_no_invoice and status false.
    server.setHandler([](const FakeServer::Request&) { return FakeServer::Response{200, uploadAnswer(nullptr)}; });
    NotifyBack r = awaitFuture(vm.importHtml(true, "0202", pick));
    QCOMPARE(r.message, QStringLiteral("upload_no_invoice"));
    QVERIFY(!r.status);
    // A 201 answer is not taken as success: the message is "Error" and data carries the status
    // code. A 500 answer gives serve_backend_error instead.
    server.setHandler([](const FakeServer::Request&) { return FakeServer::Response{201, "{}"}; });
    r = awaitFuture(vm.importHtml(false, "0202", pick));
    QCOMPARE(r.message, QStringLiteral("Error"));
    QCOMPARE(r.data.toInt(), 201);
    server.setHandler([](const FakeServer::Request&) { return FakeServer::Response{500, "{}"}; });
    QCOMPARE(awaitFuture(vm.importHtml(true, "0202", pick)).message, QStringLiteral("serve_backend_error"));

    // A good without a SKU rolls the whole invoice back.
    server.setHandler([](const FakeServer::Request&) {
      Json body = JsonUtil::parse(uploadAnswer("7"));
      body["data"]["item_products"].push_back(Json{{"name", "no sku"}});
      return FakeServer::Response{200, QByteArray::fromStdString(body.dump())};
    });
    // The first line (SP1) is valid, yet no bill and no product remain.
    QVERIFY(!awaitFuture(vm.importHtml(true, "0202", pick)).status);
    QCOMPARE(count("pos_bills"), 0);
    QCOMPARE(count("pos_products"), 0);
  }

  void goodQuantities_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("expected");
    // Only a JSON integer or integer text counts: "2" and 2 give 2. The real 2.0, fractional text,
    // a word and null all give 0.
    QTest::newRow("whole number") << QByteArray("2") << 2;
    QTest::newRow("whole text") << QByteArray("\"2\"") << 2;
    QTest::newRow("real with zero fraction") << QByteArray("2.0") << 0;
    QTest::newRow("text with a fraction") << QByteArray("\"2.5\"") << 0;
    QTest::newRow("word") << QByteArray("\"hai\"") << 0;
    QTest::newRow("null") << QByteArray("null") << 0;
    // A whole number the stock figure cannot hold refuses the invoice (-1 here).
    QTest::newRow("past int") << QByteArray("9999999999") << -1;
    // Integer text beyond 64 bits throws the same way as an int overflow.
    QTest::newRow("past 64 bits as text") << QByteArray("\"99999999999999999999\"") << -1;
  }
  void goodQuantities() {
    QFETCH(QByteArray, value);
    QFETCH(int, expected);
    // The raw value is spliced into the JSON text, so each row's exact form reaches the parser.
    const Json good = JsonUtil::parse("{\"quantity\":" + value + "}");
    if (expected < 0) QVERIFY_THROWS_EXCEPTION(std::invalid_argument, bills::ServerBillRecord::wholeQuantity(good));
    else QCOMPARE(bills::ServerBillRecord::wholeQuantity(good), expected);
  }

  void download() {
    TestEnv env;
    FakeServer server;
    env.setInstallSettings({{"pos_api_base_url", server.baseUrl()}});
    bills::ApiGoBillViewModel vm;
    // The first download runs before storeToken, so it stops at user_not_login.
    QCOMPARE(awaitFuture(vm.sysDowload()).message, QStringLiteral("user_not_login"));
    storeToken();

    // Record 1 has no type or status and its total is text "100.5". It is stored as "in",
    // "completed" and 100.5. Record 2 keeps its own "out" and "pending".
    const Json records = Json::array(
        {{{"id", 1}, {"name", "A"}, {"total", "100.5"}, {"date", "2025-01-02"},
          {"item_products", Json::array({{{"id", 4}, {"sku", "S1"}, {"name", "Ốp"}}})}},
         {{"id", 2}, {"name", "B"}, {"type", "out"}, {"status", "pending"}, {"total", 7}}});
    // reply fixes the answer for /api/bill, so the second sync gets an identical list.
    server.reply("/api/bill", 200, QByteArray::fromStdString(Json{{"data", records}}.dump()));
    NotifyBack r = awaitFuture(vm.sysDowload());
    QCOMPARE(r.message, QStringLiteral("success"));
    QCOMPARE(server.lastRequest().header("Content-Type"), QByteArray("application/json"));
    QCOMPARE(server.lastRequest().method, QStringLiteral("GET"));
    QCOMPARE(count("pos_bills"), 2);
    QCOMPARE(count("pos_products"), 1);
    // Downloaded rows are found by id_backend, the record's server id.
    auto first = Sql::selectOne("SELECT * FROM pos_bills WHERE id_backend = 1");
    QCOMPARE(first->value("status").toString(), QStringLiteral("completed"));
    QCOMPARE(first->value("type").toString(), QStringLiteral("in"));
    QCOMPARE(first->value("total").toDouble(), 100.5);

    // Local fields survive a second, identical sync, which adds no rows.
    Sql::exec("UPDATE pos_bills SET payment_content = 'local note' WHERE id_backend = 2");
    // The count stays at 2 and the local payment_content survives, so records are matched to
    // existing rows rather than inserted again.
    r = awaitFuture(vm.sysDowload());
    QVERIFY(r.status);
    QCOMPARE(count("pos_bills"), 2);
    QCOMPARE(count("pos_products"), 1);
    auto second = Sql::selectOne("SELECT * FROM pos_bills WHERE id_backend = 2");
    QCOMPARE(second->value("payment_content").toString(), QStringLiteral("local note"));
    QCOMPARE(second->value("type").toString(), QStringLiteral("out"));
    QCOMPARE(second->value("status").toString(), QStringLiteral("pending"));

    // A record that fails keeps the ones before it.
    const Json broken = Json::array({{{"id", 3}, {"name", "C"}}, {{"id", 4}, {"item_products", Json::array({{{"sku", "x"}}})}}});
    // saveBill reports "Exception", and the count goes from 2 to 3: record 3 is stored and record
    // 4 is not.
    QCOMPARE(vm.saveBill(broken).message, QStringLiteral("Exception"));
    QCOMPARE(count("pos_bills"), 3);
    // An empty list is refused with "Bills empty".
    QCOMPARE(vm.saveBill(Json::array()).message, QStringLiteral("Bills empty"));
    server.reply("/api/bill", 403, "{}");
    r = awaitFuture(vm.sysDowload());
    QCOMPARE(r.message, QStringLiteral("Error"));
    // A 403 is reported as "Error" with 403 in data, like the 201 upload case.
    QCOMPARE(r.data.toInt(), 403);
  }
};

POS_TEST(ImportFileViewModelTest)

#include "import_file_view_model_test.moc"
