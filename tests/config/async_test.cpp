#include <QSemaphore>
#include <QTest>
#include <functional>
#include <memory>
#include <stdexcept>

#include "config/async.h"
#include "config/database_reader.h"
#include "config/database_writer.h"
#include "support/test_env.h"
#include "support/test_registry.h"

namespace {
// Each way the application runs work off the UI thread, running `work` there.
using Runner = std::function<NotifyFuture(std::function<void()> work)>;

struct Runners {
  DatabaseReaderThread readerThread;
  QMap<QString, Runner> all() {
    return {
        {"pool", [](std::function<void()> work) {
           return Async::runInPool([work] {
             work();
             return NotifyBack::ok(QStringLiteral("done"));
           });
         }},
        {"reader", [](std::function<void()> work) {
           return DatabaseReader::run([work](QSqlDatabase&) -> QVariant {
             work();
             return 1;
           });
         }},
        {"reader thread", [this](std::function<void()> work) {
           return readerThread.run([work](QSqlDatabase&) -> QVariant {
             work();
             return 1;
           });
         }},
        {"writer", [](std::function<void()> work) {
           return DatabaseWriter::run([work] {
             work();
             return NotifyBack::ok(QStringLiteral("done"));
           });
         }},
    };
  }
};
}  // namespace

// A worker's result comes back on the UI thread, so a continuation's context is checked
// where it lives: a screen closed while its work runs is skipped, never reached.
class AsyncTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void runners_data() {
    QTest::addColumn<QString>("runner");
    for (const char* name : {"pool", "reader", "reader thread", "writer"}) QTest::newRow(name) << QString(name);
  }
  void runners() {
    QFETCH(QString, runner);
    TestEnv env;
    Runners runners;
    const Runner run = runners.all().value(runner);

    // Finished on the UI thread: a continuation without a context runs where the
    // future finishes.
    QThread* finishedOn = nullptr;
    QThread* ranOn = nullptr;
    NotifyFuture plain = run([&ranOn] { ranOn = QThread::currentThread(); });
    plain.then([&finishedOn](const NotifyBack&) { finishedOn = QThread::currentThread(); });
    QTRY_VERIFY(finishedOn);
    QVERIFY(ranOn && ranOn != thread());
    QCOMPARE(finishedOn, thread());

    // The context goes while the work runs, then the work ends: the continuation never runs.
    QSemaphore started, gate;
    bool called = false;
    auto* context = new QObject;
    NotifyFuture gone = run([&] {
      started.release();
      gate.acquire();
    });
    gone.then(context, [&called](const NotifyBack&) { called = true; });
    started.acquire();
    delete context;
    gate.release();
    QTRY_VERIFY(gone.isFinished());
    QTest::qWait(20);
    QVERIFY(!called);
  }

  // Work that throws hands the exception to its caller instead of ending the program.
  void poolWorkThatThrows() {
    QFuture<int> failed = Async::runInPool([]() -> int { throw std::runtime_error("no paper"); });
    QString caught;
    failed.onFailed([&caught](const std::runtime_error& e) {
      caught = QString::fromUtf8(e.what());
      return 0;
    });
    QTRY_COMPARE(caught, QStringLiteral("no paper"));
  }
};

POS_TEST(AsyncTest)
#include "async_test.moc"
