#include <QRegularExpression>
#include <QTest>

#include "config/async.h"
#include "config/system_opener.h"
#include "support/stand_in_script.h"
#include "support/test_env.h"
#include "support/test_registry.h"

class SystemOpenerTest : public QObject {
  Q_OBJECT

  static void await(QFuture<void> future) {
    awaitFuture(future.then([] { return true; }));
  }

 private Q_SLOTS:
  void cleanup() { SystemOpener::setProgram(QString()); }

  void defaultProgram() { QCOMPARE(SystemOpener::program(), QStringLiteral("xdg-open")); }

  // The path is one argument whatever it holds, the opener's end is awaited and its exit
  // code does not matter.
  void pathIsOneArgument() {
    TestEnv env;
    StandInScript opener(env.path("bin"), "opener", "sleep 0.2; touch \"$1.done\"; exit 4");
    SystemOpener::setProgram(opener.path());
    const QString path = env.path("Hóa đơn; $(rm -rf x) 'a'.pdf");
    QFuture<void> future = SystemOpener::open(path);
    QVERIFY(!future.isFinished());
    await(future);
    QVERIFY(future.isFinished());
    QVERIFY(QFile::exists(path + ".done"));
    QCOMPARE(opener.argsLog(), "[" + path + "]\n--\n");
  }

  // An opener that cannot start still finishes the call.
  void missingProgramFinishes() {
    TestEnv env;
    SystemOpener::setProgram(env.path("no-such-opener"));
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^opener did not start"));
    QFuture<void> future = SystemOpener::open(env.path("x.pdf"));
    await(future);
    QVERIFY(future.isFinished());
  }
};

POS_TEST(SystemOpenerTest)
#include "system_opener_test.moc"
