#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include "config/app_paths.h"
#include "config/json.h"
#include "config/secure_store.h"
#include "config/sql.h"
#include "modules/pos/bills/services/tax_tool_runner.h"
#include "modules/pos/bills/viewmodels/import_auto_view_model.h"
#include "support/stand_in_script.h"
#include "support/test_env.h"
#include "support/test_registry.h"

namespace {

QStringList texts(const QSignalSpy& spy) {
  QStringList out;
  for (const QList<QVariant>& args : spy) {
    const auto r = args.at(0).value<NotifyBack>();
    out << QString(r.status ? "+" : "-") + r.message;
  }
  return out;
}

QString readFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

}  // namespace

// The portal import's helper program, played by a shell script shipped as the helper's
// asset (the launcher copies it into the private temporary folder and runs the copy).
class ImportAutoViewModelTest : public QObject {
  Q_OBJECT

  // A download folder whose name has a two-byte letter, with an empty list file.
  static QString downloadFolder(const TestEnv& env) {
    const QString dir = env.path("t\u00F3a");
    QDir().mkpath(dir);
    QFile f(dir + "/danh-sach-tai-ve.json");
    f.open(QIODevice::WriteOnly);
    f.write("[]");
    return dir;
  }

  static QString assets(const TestEnv& env) {
    AppPaths::setDataDir(env.path("data"));
    return env.path("data/assets");
  }

 private Q_SLOTS:
  void conversationAndImport() {
    TestEnv env;
    env.setInstallSettings({{"helper_app_key", "K123456789ABCDE"}});
    const QString download = downloadFolder(env);
    const QString stdinLog = env.path("stdin.txt");
    // The folder's "ó" (C3 B3) and the markers arrive split across pieces.
    const QString base = env.path();
    StandInScript helper(assets(env), "tax_tool.exe",
                         QStringLiteral("printf 'APP_DIR=%1/t\\303'; sleep 0.3; printf '\\263a\\nPYTHON_READY_'; sleep 0.3\n"
                                        "printf 'FOR_LOGIN\\nCAPTCHA_START\\nPHN2\\n Zz4=\\nCAPTCHA_'; sleep 0.3; printf 'END\\n'\n"
                                        "read -r l; echo \"$l\" >> '%2'\n"
                                        "printf 'LOGIN_FAILED\\nCAPTCHA_START\\nQUJD\\nCAPTCHA_END\\n'\n"
                                        "read -r l; echo \"$l\" >> '%2'\n"
                                        "printf 'LOGIN_FAILED\\n'; sleep 0.3; printf 'CAPTCHA_START REVG CAPTCHA_END\\n'\n"
                                        "read -r l; echo \"$l\" >> '%2'\n"
                                        "printf 'LOGIN_SUCCESS\\nSEARCH_CLICKED\\nNO_MORE_PAGE\\nCOMPLETED\\n'\n")
                             .arg(base, stdinLog));
    ImportAutoViewModel vm;
    QSignalSpy messages(&vm, &ImportAutoViewModel::message);
    vm.initPythonProcess();
    QVERIFY(vm.isLoading);
    QTRY_VERIFY(vm.readyForLogin && vm.captchaSvg.has_value());
    QCOMPARE(*vm.captchaSvg, QStringLiteral("PHN2Zz4="));
    QVERIFY(!vm.isLoading);
    QVERIFY(helper.argsLog().startsWith("[appkey]\n[K123456789ABCDE]\n"));

    // Failed, with the new captcha in the same piece: no message, the captcha is taken.
    vm.login("u", "p\"w", "c");
    QTRY_COMPARE(vm.captchaSvg.value_or(""), QStringLiteral("QUJD"));
    QTRY_VERIFY(!vm.isLoading);
    // Failed, the captcha comes later: one message, busy until it arrives.
    vm.login(" ", "secret", "");
    QTRY_COMPARE(vm.captchaSvg.value_or(""), QStringLiteral("REVG"));
    vm.toggleRememberMe(true);
    vm.toggleAutoLogin(true);
    vm.login("u", "secret", "x");
    QTRY_VERIFY(texts(messages).contains("+success"));

    QCOMPARE(readFile(stdinLog), QStringLiteral("{\"username\":\"u\",\"password\":\"p\\\"w\",\"captcha\":\"c\"}\n"
                                                "{\"username\":\" \",\"password\":\"secret\",\"captcha\":\"\"}\n"
                                                "{\"username\":\"u\",\"password\":\"secret\",\"captcha\":\"x\"}\n"));
    QCOMPARE(texts(messages), (QStringList{"-Bắt đầu truy cập trang thuế ",
                                           "-Hãy nhập thông tin đăng nhập trang hóa đơn thuế và nhập mã xác nhận",
                                           "+Gửi đến trang thuế", "+Gửi đến trang thuế", "-Hãy đăng nhập lại!",
                                           "+Gửi đến trang thuế", "+Đã đăng nhập, tiến hành tải", "+Bắt đầu tải",
                                           "+Không còn trang tiếp để tải", "+Hoàn tất tải dữ liệu",
                                           "+Tiến trình Python đã kết thúc", "+Bắt đầu lưu dữ liệu...", "+success"}));
    QVERIFY(!vm.readyForLogin && !vm.isLoading && !vm.hasProcess());
    // The login that succeeded with the remember box set is remembered.
    QCOMPARE(SecureStore::instance().readText("username_bill"), QStringLiteral("u"));
    QCOMPARE(SecureStore::instance().readText("password_bill"), QStringLiteral("secret"));
    QCOMPARE(SecureStore::instance().readText("auto_login_bill"), QStringLiteral("1"));
    // The helper is gone: a login says so.
    vm.readyForLogin = true;
    vm.login("u", "p", "c");
    QCOMPARE(texts(messages).last(), QStringLiteral("-Tiến trình đã kết thúc, vui lòng khởi động lại"));
  }

  // A login that succeeds with the remember box cleared forgets the remembered one.
  void loginWithoutRememberForgets() {
    TestEnv env;
    env.setInstallSettings({{"helper_app_key", "K123456789ABCDE"}});
    for (const char* key : {"username_bill", "password_bill", "auto_login_bill"}) SecureStore::instance().write(key, "x");
    StandInScript helper(assets(env), "tax_tool.exe",
                         "printf 'PYTHON_READY_FOR_LOGIN\\n'; read -r l; printf 'LOGIN_SUCCESS\\nCOMPLETED\\n'");
    ImportAutoViewModel vm;
    vm.initPythonProcess();
    QTRY_VERIFY(vm.readyForLogin);
    vm.login("u", "secret", "c");
    QTRY_VERIFY(!vm.hasProcess());
    for (const char* key : {"username_bill", "password_bill", "auto_login_bill"})
      QVERIFY(!SecureStore::instance().containsKey(key));
  }

  void startFailuresAreTold() {
    TestEnv env;
    ImportAutoViewModel vm;
    QSignalSpy messages(&vm, &ImportAutoViewModel::message);
    StandInScript helper(assets(env), "tax_tool.exe", "exit 0");
    vm.initPythonProcess();  // no application key
    QVERIFY(!vm.isLoading);
    QVERIFY(!texts(messages).isEmpty());
    QVERIFY(texts(messages).last().startsWith("-"));
    QCOMPARE(helper.runs(), 0);
    vm.login("u", "p", "c");
    QCOMPARE(texts(messages).last(), QStringLiteral("-Hệ thống đang khởi tạo, vui lòng chờ..."));

    // A program the system cannot start: the start returns at once, the process is
    // recorded (a second start is refused) until the system's answer is told.
    env.setInstallSettings({{"helper_app_key", "K123456789ABCDE"}});
    QFile broken(assets(env) + "/tax_tool.exe");
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("#!/nonexistent/interpreter\n");
    broken.close();
    vm.initPythonProcess();
    QVERIFY(vm.isLoading && vm.hasProcess());
    QTRY_VERIFY(!vm.isLoading);
    QVERIFY(!vm.hasProcess());
    QVERIFY(texts(messages).last().startsWith("-Không khởi động được trình lấy dữ liệu"));
  }

  void stubbornHelperIsKilledAndImportOutlivesViewModel() {
    TestEnv env;
    env.setInstallSettings({{"helper_app_key", "K123456789ABCDE"}});
    env.setSetting("company_tax_code", "0202");
    const QString download = downloadFolder(env);
    // One invoice in the folder, so that the import shows it ran.
    QDir().mkpath(download + "/1");
    QFile xml(download + "/1/invoice.xml");
    xml.open(QIODevice::WriteOnly);
    xml.write("<HDon><TTChung><PBan>2.1.0</PBan><KHHDon>C1</KHHDon><NLap>2025-04-01</NLap></TTChung><NDHDon>"
              "<NBan><Ten>A</Ten><MST>0101</MST></NBan><NMua><Ten>B</Ten><MST>0202</MST></NMua><DSHHDVu><HHDVu>"
              "<MHHDVu>S1</MHHDVu><THHDVu>Op</THHDVu><SLuong>1</SLuong><DGia>10</DGia></HHDVu></DSHHDVu>"
              "<TToan><TgTCThue>10</TgTCThue></TToan></NDHDon></HDon>");
    xml.close();
    QFile list(download + "/danh-sach-tai-ve.json");
    list.open(QIODevice::WriteOnly);
    list.write(QByteArray::fromStdString(Json::array({Json{{"path", (download + "/1").toStdString()}}}).dump()));
    list.close();
    StandInScript helper(assets(env), "tax_tool.exe",
                         QStringLiteral("printf 'APP_DIR=%1\\nPYTHON_READY_FOR_LOGIN\\n'; exec sleep 60").arg(download));
    auto* vm = new ImportAutoViewModel;
    vm->initPythonProcess();
    QTRY_VERIFY(vm->readyForLogin);
    QPointer<TaxToolRunner> runner = vm->runner();
    QSignalSpy done(runner.data(), &TaxToolRunner::done);
    vm->closePython();
    QVERIFY(!vm->hasProcess());
    // "__EXIT__" is ignored: the helper still runs after a second...
    QTest::qWait(1000);
    QVERIFY(runner && runner->running());
    vm->dispose();
    delete vm;
    // ...and is killed when the grace ends; its end still imports the folder.
    QTRY_VERIFY_WITH_TIMEOUT(done.count() == 1, 10000);
    QTRY_VERIFY(!runner);
    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_bills").toInt(), 1);
  }
};

POS_TEST(ImportAutoViewModelTest)

#include "import_auto_view_model_test.moc"
