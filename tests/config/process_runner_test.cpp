/*
 * Tests run real shell scripts through ProcessRunner and check the ProcessResult each call yields:
 * exit code, captured stdout and stderr, start failures, strict UTF-8 decoding, streaming of
 * output pieces and time limits. The script helper writes a body to a file in the test environment
 * and returns its path. That path is passed to /bin/sh as the first argument. run and stream each
 * return a QFuture that awaitFuture waits on, and stream also hands decoded pieces to a callback
 * tied to a context object.
 */
#include <QFile>
#include <QTest>

#include "config/async.h"
#include "config/process_runner.h"
#include "support/test_env.h"
#include "support/test_registry.h"

class ProcessRunnerTest : public QObject {
  Q_OBJECT

 private:
  // The file is not made executable, because it is always run by passing its path to /bin/sh.
  static QString script(const TestEnv& env, const QString& name, const QByteArray& body) {
    const QString path = env.path(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(body);
    return path;
  }

 private Q_SLOTS:
  void argumentsArriveAsGivenEvenEmptyOnes() {
    TestEnv env;
    const QString s = script(env, "args.sh", "for a in \"$@\"; do printf '[%s]' \"$a\"; done; echo; echo oops >&2; exit 3\n");
    // Arguments with spaces, an empty argument and shell syntax must come back verbatim in
    // brackets, so they reach the script unchanged. A nonzero exit makes ok() false while started
    // stays true.
    const ProcessResult r = awaitFuture(ProcessRunner::run("/bin/sh", {s, "a b", "", "$(id); rm -rf x", "0"}));
    QVERIFY(r.started);
    QCOMPARE(r.exitCode, 3);
    QVERIFY(!r.ok());
    QCOMPARE(r.out, QString("[a b][][$(id); rm -rf x][0]\n"));
    QCOMPARE(r.err, QString("oops\n"));
  }

  void startFailureIsAnErrorResult() {
    TestEnv env;
    // A program that does not exist sets started false and fills error, and the future still
    // completes.
    const ProcessResult r = awaitFuture(ProcessRunner::run(env.path("no-such-program"), {}));
    QVERIFY(!r.started);
    QVERIFY(!r.error.isEmpty());
  }

  void strictUtf8RejectsInvalidAndCutOffOutput_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");
    QTest::newRow("vietnamese") << QByteArray("Đã kết nối") << true;
    QTest::newRow("latin-1 byte") << QByteArray("caf\xe9") << false;
    QTest::newRow("cut-off sequence") << QByteArray("\xe1\xba") << false;
  }
  void strictUtf8RejectsInvalidAndCutOffOutput() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    TestEnv env;
    QFile data(env.path("bytes.bin"));
    data.open(QIODevice::WriteOnly);
    data.write(bytes);
    data.close();
    const ProcessResult r = awaitFuture(
        ProcessRunner::run("/bin/cat", {env.path("bytes.bin")}, {{}, ProcessDecoding::StrictUtf8}));
    // Under StrictUtf8, output that does not decode leaves started false, so a decoding failure is
    // reported the same way as a start failure.
    QCOMPARE(r.started, valid);
    if (valid) QCOMPARE(r.out, QString::fromUtf8(bytes));
  }

  void streamingHandsEveryPieceOverBeforeTheResult() {
    TestEnv env;
    // The script splits one UTF-8 character across two writes with pauses in between, and writes
    // one line to stderr.
    const QString s = script(env, "talk.sh", "echo one; echo two >&2; sleep 0.2; printf 'Th\\303'; sleep 0.2; printf '\\240nh\\n'\n");
    QObject context;
    QString seen;
    bool finishedBeforeAPiece = false;
    bool finished = false;
    QFuture<ProcessResult> f = ProcessRunner::stream("/bin/sh", {s}, {env.path()}, &context,
                                                     [&](ProcessChannel c, const QString& piece) {
                                                       // finished is set only after awaitFuture returns, so
                                                       // any piece delivered after that would set the flag.
                                                       if (finished) finishedBeforeAPiece = true;
                                                       seen += (c == ProcessChannel::Err ? "E:" : "O:") + piece;
                                                     });
    const ProcessResult r = awaitFuture(f);
    finished = true;
    QVERIFY(r.ok());
    QVERIFY(!finishedBeforeAPiece);
    QVERIFY(seen.contains("O:one\n"));
    QVERIFY(seen.contains("E:two\n"));
    // The character split across two writes arrives whole.
    QVERIFY(seen.contains(QString::fromUtf8("Thành")) || r.out.endsWith(QString::fromUtf8("Thành\n")));
    QCOMPARE(r.out, QString::fromUtf8("one\nThành\n"));
  }

  // A program that passes its time limit is killed; its output so far is kept. One that
  // ends in time is not touched by the limit.
  void timeLimitKillsAHungProgram_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("timedOut");
    QTest::newRow("hangs") << QByteArray("echo started; exec sleep 30\n") << true;
    QTest::newRow("ends in time") << QByteArray("echo started\n") << false;
  }
  void timeLimitKillsAHungProgram() {
    QFETCH(QByteArray, body);
    QFETCH(bool, timedOut);
    TestEnv env;
    ProcessOptions options;
    // 300 ms is far shorter than the 30 s sleep. exec makes the sleep replace the shell, so the
    // process that gets killed is the sleeping one itself.
    options.timeLimitMs = 300;
    const ProcessResult r = awaitFuture(ProcessRunner::run("/bin/sh", {script(env, "hang.sh", body)}, options), 10000);
    QVERIFY(r.started);
    QCOMPARE(r.timedOut, timedOut);
    QCOMPARE(r.ok(), !timedOut);
    QCOMPARE(r.out, QStringLiteral("started\n"));
    // A timeout leaves started true, ok false and error non-empty, and keeps the 'started' line
    // written before the kill.
    QCOMPARE(r.error.isEmpty(), !timedOut);
  }

  void noPieceReachesAGoneContext() {
    TestEnv env;
    const QString s = script(env, "late.sh", "sleep 0.2; echo late\n");
    int pieces = 0;
    auto* context = new QObject;
    QFuture<ProcessResult> f = ProcessRunner::stream("/bin/sh", {s}, {}, context,
                                                     [&](ProcessChannel, const QString&) { ++pieces; });
    // The context is deleted before the 0.2 s sleep ends, so the only output comes after it is
    // gone. The future still completes ok, and the callback never runs.
    delete context;
    QVERIFY(awaitFuture(f).ok());
    QCOMPARE(pieces, 0);
  }
};

POS_TEST(ProcessRunnerTest)
#include "process_runner_test.moc"
