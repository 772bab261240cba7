#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "config/app_paths.h"
#include "config/json.h"
#include "config/secure_store.h"
#include "config/sql.h"
#include "modules/pos/bills/pos_bill_routes.h"
#include "modules/pos/bills/services/helper_pos_bill.h"
#include "modules/pos/bills/services/tax_tool_runner.h"
#include "modules/pos/bills/viewmodels/import_auto_view_model.h"
#include "modules/pos/bills/viewmodels/import_file_view_model.h"
#include "modules/pos/bills/viewmodels/import_pdf_view_model.h"
#include "modules/pos/bills/views/import_auto_screen.h"
#include "modules/pos/bills/views/index_screen.h"
#include "modules/pos/bills/views/login_screen.h"
#include "modules/pos/widgets/month_combo_box.h"
#include "support/fake_server.h"
#include "support/stand_in_script.h"
#include "support/test_env.h"
#include "support/test_registry.h"
#include "ui/loading_button.h"
#include "ui/navigator.h"
#include "ui/snack_bar.h"
#include "ui/view_model_scope.h"

// The invoice list's server and PDF entries, the portal information and login screens with
// a stand-in helper, and a PDF written here read back by the PDF invoice reading.
class BillPortalScreensTest : public QObject {
  Q_OBJECT

  static QStringList snackTexts(QWidget* window) {
    QStringList out;
    for (auto* bar : SnackBar::visibleIn(window)) out << bar->text();
    return out;
  }
  // The helper: ready, a captcha, then whatever `rest` does.
  static void helper(TestEnv& env, const QString& rest) {
    AppPaths::setDataDir(env.path("data"));
    env.setInstallSettings({{"helper_app_key", "K123456789ABCDE"}});
    StandInScript(env.path("data/assets"), "tax_tool.exe",
                  "printf 'PYTHON_READY_FOR_LOGIN\\nCAPTCHA_START\\nPHN2ZyB4bWxucz0iaHR0cDovL3d3dy53My5vcmcvMjAwMC9zdmciIHdpZHRoPSI4MCIgaGVpZ2h0PSIyMCI+PHRleHQgeT0iMTUiPkFCQzwvdGV4dD48L3N2Zz4=\\nCAPTCHA_END\\n'\n" +
                      rest);
  }
  // A download folder of `count` one-line purchases of the shop 0202, with its list file.
  static QString downloadWithInvoices(const TestEnv& env, int count) {
    const QString download = env.path("dl");
    Json list = Json::array();
    for (int i = 0; i < count; ++i) {
      const QString folder = download + "/" + QString::number(i);
      QDir().mkpath(folder);
      QFile xml(folder + "/invoice.xml");
      xml.open(QIODevice::WriteOnly);
      xml.write("<HDon><TTChung><PBan>2.1.0</PBan><KHHDon>C" + QByteArray::number(i) +
                "</KHHDon><NLap>2025-04-01</NLap></TTChung><NDHDon><NBan><Ten>A</Ten><MST>0101</MST></NBan><NMua>"
                "<Ten>B</Ten><MST>0202</MST></NMua><DSHHDVu><HHDVu><MHHDVu>S1</MHHDVu><THHDVu>Op</THHDVu>"
                "<SLuong>1</SLuong><DGia>10</DGia></HHDVu></DSHHDVu><TToan><TgTCThue>10</TgTCThue></TToan></NDHDon>"
                "</HDon>");
      list.push_back(Json{{"path", folder.toStdString()}});
    }
    QDir().mkpath(download);
    QFile file(download + "/danh-sach-tai-ve.json");
    file.open(QIODevice::WriteOnly);
    file.write(QByteArray::fromStdString(list.dump()));
    return download;
  }
  static bills::LoginScreen* openLogin(Navigator& nav) {
    nav.resize(900, 800);
    nav.show();
    nav.pushNamed("/pos-bill-import-auto");
    nav.topPage()->screen()->findChild<QPushButton*>("openPortalLoginButton")->click();
    // Null when it does not open: the caller stops there instead of crashing on it.
    if (!QTest::qWaitFor([&nav] { return qobject_cast<bills::LoginScreen*>(nav.topPage()->screen()) != nullptr; }))
      QTest::qFail("the portal login screen did not open", __FILE__, __LINE__);
    return qobject_cast<bills::LoginScreen*>(nav.topPage()->screen());
  }

 private Q_SLOTS:
  // The list's menu entries of this module: the sync reloads and tells; nothing runs while
  // an HTML upload is under way; a PDF that cannot be read is told.
  void listMenuEntries() {
    TestEnv env;
    FakeServer server;
    env.setInstallSettings({{"pos_api_base_url", server.baseUrl()}});
    SecureStore::instance().write("token_pos", JsonUtil::dump(Json{{"access_token", "tok"}, {"expires_at", 1}}));
    const Json records = Json::array({{{"id", 1}, {"name", "A"}, {"created_at", "2025-05-01 10:00:00"}},
                                      {{"id", 2}, {"name", "B"}, {"created_at", "2025-05-02 10:00:00"}}});
    server.reply("/api/bill", 200, QByteArray::fromStdString(Json{{"data", records}}.dump()));
    Navigator nav(PosBillRoutes::routes());
    nav.resize(1000, 800);
    nav.show();
    nav.pushNamed("/pos-bill");
    auto* screen = qobject_cast<bills::IndexScreen*>(nav.topPage()->screen());
    QTRY_VERIFY(screen->settingsLoaded);
    screen->handleMenuAction(bills::IndexScreen::BillAction::sync);
    QTRY_COMPARE(screen->cards().size(), 2);
    QCOMPARE(server.requests().size(), 1);

    auto* upload = ViewModelScope::lookup<bills::ImportFileViewModel>(screen);
    upload->isLoading = true;
    screen->handleMenuAction(bills::IndexScreen::BillAction::sync);
    QTest::qWait(200);
    QCOMPARE(server.requests().size(), 1);
    upload->isLoading = false;

    QFile bad(env.path("x.pdf"));
    bad.open(QIODevice::WriteOnly);
    bad.write("no pdf");
    bad.close();
    screen->pdfPicker = [&] { return std::optional<QString>(bad.fileName()); };
    screen->handleMenuAction(bills::IndexScreen::BillAction::importPdf);
    // Read on a worker: the busy mark shows and the menu waits until the answer comes.
    QVERIFY(screen->importRunning());
    QVERIFY(screen->findChild<QWidget*>("importBusyIndicator")->isVisible());
    screen->handleMenuAction(bills::IndexScreen::BillAction::sync);
    QTRY_VERIFY_WITH_TIMEOUT(snackTexts(&nav).join("|").contains("Không đọc được tệp hóa đơn PDF"), 5000);
    QVERIFY(!screen->importRunning());
    QVERIFY(!screen->findChild<QWidget*>("importBusyIndicator")->isVisible());
    QCOMPARE(server.requests().size(), 1);
  }

  void loginGatingAndPeriodWarning() {
    TestEnv env;
    helper(env, "read -r l; echo \"$l\" > '" + env.path("sent.txt") + "'; exec sleep 30");
    Navigator nav(PosBillRoutes::routes());
    bills::LoginScreen* screen = openLogin(nav);
    QVERIFY(screen);
    auto* vm = ViewModelScope::lookup<ImportAutoViewModel>(screen);
    QVERIFY(!screen->loginButton()->isEnabled());  // until the helper is ready
    QTRY_VERIFY(screen->loginButton()->isEnabled());
    QVERIFY(screen->findChild<QWidget*>("captchaBlock")->isVisible());
    QVERIFY(!screen->findChild<QLabel*>("captchaPicture")->pixmap().isNull());

    // Checks read the text as typed; blanks pass and are sent trimmed.
    screen->findChild<QLineEdit*>("usernameLineEdit")->setText("  ");
    screen->findChild<QLineEdit*>("passwordLineEdit")->setText("12345");
    screen->submit();
    QVERIFY(screen->findChild<QLabel*>("passwordError")->isVisible());
    QVERIFY(screen->loginButton()->isEnabled());
    screen->findChild<QLineEdit*>("passwordLineEdit")->setText("123456");
    screen->findChild<QLineEdit*>("CaptchaLineEdit")->setText(" ab ");

    // With the to-month at 3, a from-month of 5 raises it; from 1 to 3 warns and still sends.
    auto* from = screen->findChild<MonthComboBox*>("fromMonthComboBox");
    auto* to = screen->findChild<MonthComboBox*>("toMonthComboBox");
    Q_EMIT to->activated(2);
    Q_EMIT from->activated(4);
    QCOMPARE(screen->toMonth, 5);
    QCOMPARE(to->month(), 5);
    Q_EMIT from->activated(0);
    Q_EMIT to->activated(2);
    // The warning waits behind the helper's earlier message and is then shown.
    QObject::disconnect(vm, &ImportAutoViewModel::message, screen, nullptr);
    screen->submit();
    QTRY_COMPARE_WITH_TIMEOUT(snackTexts(&nav), QStringList{"Chỉ tìm được kết quả trong 1 tháng thôi"}, 5000);
    const auto sent = [&env] {
      QFile f(env.path("sent.txt"));
      return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    QTRY_COMPARE(sent(), QByteArray("{\"username\":\"\",\"password\":\"123456\",\"captcha\":\"ab\"}\n"));
    QVERIFY(!screen->loginButton()->isEnabled());  // busy
  }

  // Closing the screen sends "__EXIT__" and leaves the helper its grace to read it and end
  // by itself; the run outlives the screen and imports the folder on a worker.
  void closingDuringADownloadGivesTheHelperItsGrace() {
    TestEnv env;
    env.setSetting("company_tax_code", "0202");
    const QString download = downloadWithInvoices(env, 1);
    const QString exitLine = env.path("exit.txt");
    helper(env, "printf 'APP_DIR=" + download + "\\nLOGIN_SUCCESS\\n'; read -r l; echo \"$l\" > '" + exitLine +
                    "'; exit 0");
    Navigator nav(PosBillRoutes::routes());
    bills::LoginScreen* screen = openLogin(nav);
    QVERIFY(screen);
    auto* vm = ViewModelScope::lookup<ImportAutoViewModel>(screen);
    QTRY_VERIFY(vm->hasProcess() && vm->isLoading);
    QPointer<TaxToolRunner> runner = vm->runner();
    QVERIFY(runner);
    QSignalSpy done(runner.data(), &TaxToolRunner::done);
    nav.pop();
    // Well within the 5 s grace: the helper read the line and ended by itself.
    QTRY_VERIFY_WITH_TIMEOUT(done.count() == 1, 4000);
    QFile line(exitLine);
    QVERIFY(line.open(QIODevice::ReadOnly));
    QCOMPARE(line.readAll(), QByteArray("__EXIT__\n"));
    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_bills").toInt(), 1);
  }

  // The helper's end starts the import of its folder on a worker; the screen shows the
  // count of invoices read and keeps the login inert until it ends.
  void downloadImportShowsProgress() {
    TestEnv env;
    env.setSetting("company_tax_code", "0202");
    const QString download = downloadWithInvoices(env, 3);
    helper(env, "sleep 0.5; printf 'APP_DIR=" + download + "\\nCOMPLETED\\n'; exit 0");
    Navigator nav(PosBillRoutes::routes());
    bills::LoginScreen* screen = openLogin(nav);
    QVERIFY(screen);
    auto* vm = ViewModelScope::lookup<ImportAutoViewModel>(screen);
    auto* bar = screen->findChild<QProgressBar*>("importProgressBar");
    QStringList shown;
    connect(vm, &ViewModel::changed, screen, [&] {
      if (bar->isVisible()) shown << bar->format() + (screen->loginButton()->isEnabled() ? " enabled" : "");
    });
    QSignalSpy messages(vm, &ImportAutoViewModel::message);
    QTRY_VERIFY_WITH_TIMEOUT(!messages.isEmpty() && messages.last().at(0).value<NotifyBack>().message == "success", 5000);
    QVERIFY2(shown.contains("Đang lưu hóa đơn 3/3"), qPrintable(shown.join("|")));
    QVERIFY(!shown.join("|").contains("enabled"));
    QVERIFY(!bar->isVisible());
    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_bills").toInt(), 3);
  }

  void pdfWrittenHereIsRead() {
    TestEnv env;
    const QString path = env.path("hd.pdf");
    {
      QPdfWriter writer(path);
      QPainter painter(&writer);
      painter.setFont(QFont("DejaVu Sans", 12));
      painter.drawText(QPointF(200, 400), "MST: 0101234567, Địa chỉ: Huế Email: a@b.vn");
      painter.drawText(QPointF(200, 800), "Invoice No: 42");
      writer.newPage();
      painter.drawText(QPointF(200, 400), "Page two");
    }
    QString error;
    const auto text = ImportPdfViewModel::extractPdfText(path, &error);
    QVERIFY2(text, qPrintable(error));
    QVERIFY(text->contains("Page two"));
    QCOMPARE(HelperPosBill::extractByKeyword(*text, {"MST"}).value_or(""), QStringLiteral("0101234567"));
    QCOMPARE(HelperPosBill::extractBetween(*text, {"Địa chỉ"}, {"Email"}).value_or(""), QStringLiteral("Huế"));
    ImportPdfViewModel vm;
    const NotifyBack r = awaitFuture(vm.selectFile([&] { return std::optional<QString>(path); }));
    QCOMPARE(r.message, QStringLiteral("OK"));
    QCOMPARE(r.data.toString(), path);
  }
};

POS_TEST(BillPortalScreensTest)

#include "bill_portal_screens_test.moc"
