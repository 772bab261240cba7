#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include "modules/pos/bills/services/tax_tool_runner.h"
#include "support/stand_in_script.h"
#include "support/test_env.h"
#include "support/test_registry.h"

namespace {

// A client that writes down what the run tells it, and whether anything came from
// another thread than the UI thread.
class RecordingClient : public QObject, public TaxToolRunClient {
 public:
  QStringList told;
  bool offUiThread = false;

  void startFailed(const QString& reason) override { note("start failed " + reason); }
  void setReadyForLogin(bool ready) override { note(QStringLiteral("ready %1").arg(ready)); }
  void setCaptcha(const QString& svg) override { note("captcha " + svg); }
  void setLoading(bool loading) override { note(QStringLiteral("loading %1").arg(loading)); }
  void setImportProgress(int done, int total, bool running) override {
    note(QStringLiteral("progress %1/%2 %3").arg(done).arg(total).arg(running));
  }
  void report(const NotifyBack& result) override { note((result.status ? "+" : "-") + result.message); }
  void changed() override {}

 private:
  void note(const QString& line) {
    if (QThread::currentThread() != QCoreApplication::instance()->thread()) offUiThread = true;
    told << line;
  }
};

}  // namespace

// The run on its own, without the portal's view model: a client and an import of its own.
class TaxToolRunnerTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // After the helper's end the given import runs on a worker with the announced folder
  // and the shop's tax code; what it reports reaches the client on the UI thread, in
  // order, before the result; then the run ends.
  void downloadGoesThroughTheGivenImport() {
    TestEnv env;
    env.setSetting("company_tax_code", "0202");
    const QString download = env.path(QStringLiteral("t\u1EA3i"));
    StandInScript helper(env.path("bin"), "tax_tool", QStringLiteral("printf 'APP_DIR=%1\\nCOMPLETED\\n'").arg(download));
    RecordingClient client;
    QString folderSeen, taxCodeSeen;
    QThread* importThread = nullptr;
    auto* runner = new TaxToolRunner(&client, &client,
                                     [&](const QString& folder, const QString& taxCode,
                                         const TaxToolRunner::ImportReport& report,
                                         const TaxToolRunner::ImportProgress& progress) {
                                       folderSeen = folder;
                                       taxCodeSeen = taxCode;
                                       importThread = QThread::currentThread();
                                       progress(0, 2);
                                       report(NotifyBack::fail(QStringLiteral("bad invoice")));
                                       progress(2, 2);
                                       return NotifyBack::ok(QStringLiteral("imported"));
                                     });
    QSignalSpy done(runner, &TaxToolRunner::done);
    runner->start(helper.path(), QStringLiteral("key"));
    QTRY_COMPARE(done.count(), 1);

    QCOMPARE(folderSeen, download);
    QCOMPARE(taxCodeSeen, QStringLiteral("0202"));
    QVERIFY(importThread && importThread != QThread::currentThread());
    QVERIFY(!client.offUiThread);
    QCOMPARE(client.told, (QStringList{"ready 0", "loading 0", "+Hoàn tất tải dữ liệu", "ready 0", "loading 0",
                                       "+Tiến trình Python đã kết thúc", "+Bắt đầu lưu dữ liệu...", "progress 0/0 1",
                                       "progress 0/2 1", "-bad invoice", "progress 2/2 1", "progress 0/0 0",
                                       "+imported"}));
  }
};

POS_TEST(TaxToolRunnerTest)
#include "tax_tool_runner_test.moc"
