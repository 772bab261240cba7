#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QGuiApplication>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include "host_window.h"
#include "support/program_window.h"
#include "support/test_env.h"
#include "support/test_registry.h"
#include "support/user_input.h"

class HostWindowTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void scaledWindowRect_data() {
    QTest::addColumn<double>("dpi");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("96") << 96.0 << QRect(10, 10, 1280, 720);
    QTest::newRow("120 truncates 12.5") << 120.0 << QRect(12, 12, 1600, 900);
    QTest::newRow("144") << 144.0 << QRect(15, 15, 1920, 1080);
  }
  void scaledWindowRect() {
    QFETCH(double, dpi);
    QFETCH(QRect, expected);
    QCOMPARE(::scaledWindowRect(HostWindow::kOrigin, HostWindow::kSize, dpi), expected);
  }

  // The program beside a "data" folder without the application: exit code 1 and one
  // line on the error stream, no window left behind.
  void programWithoutApplicationEnds_data() {
    QTest::addColumn<bool>("withDataFolder");
    QTest::newRow("no data folder") << false;
    QTest::newRow("empty data folder") << true;
  }
  void programWithoutApplicationEnds() {
    QFETCH(bool, withDataFolder);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString program = dir.filePath("POS-Korbi");
    QVERIFY(QFile::copy(QStringLiteral(POS_PROGRAM), program));
    QVERIFY(QFile::setPermissions(program, QFile::permissions(QStringLiteral(POS_PROGRAM))));
    if (withDataFolder) QVERIFY(QDir(dir.path()).mkpath("data/assets"));
    QVERIFY(QDir(dir.path()).mkpath("home"));
    QVERIFY(QDir(dir.path()).mkpath("run"));
    QFile::setPermissions(dir.filePath("run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", dir.filePath("home"));
    env.insert("XDG_RUNTIME_DIR", dir.filePath("run"));
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) env.remove(name);
    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(dir.path());
    process.start(program, {"--some-argument"});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    const QString err = QString::fromUtf8(process.readAllStandardError()).trimmed();
    QCOMPARE(err.count('\n'), 0);
    QVERIFY2(err.startsWith("POS-Korbi:") && err.contains(dir.filePath("data")), qPrintable(err));
    // Nothing of the shop was created in the user's folder by a start that failed.
    QVERIFY(!QFile::exists(dir.filePath("home/.local/share/POS-Korbi/databases")));
  }

  void windowCarriesTheApplication() {
    TestEnv env;
    HostWindow window;
    QString error;
    QVERIFY(!window.loadApplication(env.path("nothing-here"), {}, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!window.content());

    QVERIFY2(window.loadApplication(QStringLiteral(POS_DATA_DIR), {"a", "ü"}, &error), qPrintable(error));
    const QRect device = window.placeOnScreen();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.windowTitle(), QStringLiteral("POS-Korbi"));
    QVERIFY(window.content());
    QCOMPARE(window.content()->parentWidget(), &window);
    QVERIFY(window.content()->isVisible());
    QScreen* screen = window.screen();
    const double dpi = screen->logicalDotsPerInch() * screen->devicePixelRatio();
    QCOMPARE(device, ::scaledWindowRect(HostWindow::kOrigin, HostWindow::kSize, dpi));
    if (qFuzzyCompare(dpi, 96.0)) QCOMPARE(window.geometry().size(), QSize(1280, 720));
  }

  // The window comes back (another program was in front): the keyboard is where the
  // cashier left it, inside the view (the till's note) or in a sheet laid over it (the
  // customer search), not on the view itself nor on the till's code input behind the sheet.
  void activationLeavesTheKeyboardInTheView_data() {
    QTest::addColumn<bool>("sheet");
    QTest::newRow("the till's note") << false;
    QTest::newRow("the customer sheet's search") << true;
  }
  void activationLeavesTheKeyboardInTheView() {
    QFETCH(bool, sheet);
    TestEnv env;
    env.setSetting("setup_done", "1");
    HostWindow window;
    SellScreen* till = nullptr;
    openOnTheTill(window, till);
    if (QTest::currentTestFailed()) return;
    QLineEdit* field = till->noteField();
    if (sheet) {
      till->customerButton()->click();
      QTRY_VERIFY((field = window.findChild<QLineEdit*>("guestSearchLineEdit")) && field->isVisible());
    } else {
      field->setFocus(Qt::MouseFocusReason);
    }
    QTRY_VERIFY(field->hasFocus());

    QWidget other;
    other.setWindowTitle("another program");
    other.resize(300, 200);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTRY_VERIFY(field->hasFocus());
    QTest::qWait(50);  // nothing takes it away afterwards
    QVERIFY(field->hasFocus());
    UserInput input;
    till->codeInput()->setClock(input.clock());
    input.type("Lan", 150);
    input.settle();
    QCOMPARE(field->text(), QStringLiteral("Lan"));
    QVERIFY(till->codeInput()->controller()->text().isEmpty());
  }

  // The desktop shows the program's name and icon: from the running application and
  // from the desktop entry built beside the program.
  void programNamesItself() {
    const QString testName = QCoreApplication::applicationName();
    describeApplication(QStringLiteral(POS_DATA_DIR));
    // The test program's own name again afterwards: it decides the folders of later tests.
    auto restore = qScopeGuard([&] { QCoreApplication::setApplicationName(testName); });
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("POS-Korbi"));
    QCOMPARE(QCoreApplication::applicationVersion(), QStringLiteral("1.0.0"));
    QVERIFY(!QGuiApplication::windowIcon().isNull());
    QVERIFY(!QGuiApplication::windowIcon().pixmap(32, 32).isNull());

    QFile entry(QFileInfo(QStringLiteral(POS_PROGRAM)).absolutePath() + "/POS-Korbi.desktop");
    QVERIFY(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    QVERIFY(text.startsWith("[Desktop Entry]\n"));
    QVERIFY(text.contains("\nName=POS-Korbi\n"));
    QVERIFY(text.contains(QStringLiteral("\nExec=\"%1\"\n").arg(POS_PROGRAM)));
    const QRegularExpression icon("\nIcon=(.+)\n");
    const QString iconPath = icon.match(text).captured(1);
    QVERIFY2(QFile::exists(iconPath), qPrintable(iconPath));
  }
};

POS_TEST(HostWindowTest)
#include "host_window_test.moc"
