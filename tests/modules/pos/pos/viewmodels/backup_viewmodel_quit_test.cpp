#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <chrono>
#include <cstdio>

#include "config/async.h"
#include "config/database_helper.h"
#include "config/sql.h"
#include "modules/pos/pos/viewmodels/backup_viewmodel.h"
#include "support/test_env.h"
#include "support/test_registry.h"

namespace {

// Set in the environment of the child process: the folder of the parent's world.
constexpr auto kChildFolder = "POS_RESTORE_QUIT_CHILD";
// The child's line at the moment it quits, followed by the monotonic clock in ms.
constexpr auto kQuitMarker = "RESTORE_QUIT_AT ";

// The system's monotonic clock, the same in the parent and the child process.
qint64 monotonicMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The shop before the restore: customers, a sale with its lines.
void seedOldData() {
  for (int i = 1; i <= 3; ++i) Sql::insert(QStringLiteral("pos_guests"), {{"name", QStringLiteral("Khách cũ %1").arg(i)}});
  const qint64 cart = Sql::insert(QStringLiteral("pos_carts"), {{"name", "HD-cũ"}, {"user_id", 1}, {"total", 20000.0}});
  Sql::insert(QStringLiteral("pos_cart_items"), {{"cart_id", cart}, {"name", "Ốp lưng cũ"}, {"quantity", 2}});
  Sql::insert(QStringLiteral("pos_cart_items"), {{"cart_id", cart}, {"name", "Cáp sạc cũ"}, {"quantity", 1}});
}

// The rows and indexes the restores below touch, as text.
QString snapshot() {
  QString all = Sql::scalar(QStringLiteral("SELECT group_concat(name) FROM (SELECT name FROM sqlite_master "
                                           "WHERE type IN ('index', 'table', 'trigger') ORDER BY name)"))
                    .toString() +
                QLatin1Char('\n');
  for (const char* table : {"pos_guests", "pos_carts", "pos_cart_items"})
    for (const QVariantMap& row : Sql::select(QStringLiteral("SELECT id, name FROM %1 ORDER BY id").arg(QLatin1String(table))))
      all += QStringLiteral("%1|%2|%3\n").arg(QLatin1String(table), row.value("id").toString(), row.value("name").toString());
  return all;
}

// A backup document with `rows` rows of one table: customers, or the lines of one sale
// (whose search index is built at the end of the restore, in one long statement).
// Returns the rows it holds.
qint64 writeDocument(const QString& path, const QString& kind, qint64 rows) {
  QByteArray text;
  text.reserve(rows * (kind == QLatin1String("guests") ? 40 : 300) + 128);
  qint64 count = rows;
  if (kind == QLatin1String("guests")) {
    text += "{\"version\":1,\"tables\":{\"pos_guests\":[";
    for (qint64 i = 1; i <= rows; ++i) {
      if (i > 1) text += ',';
      text += "{\"id\":" + QByteArray::number(i) + ",\"name\":\"Khách " + QByteArray::number(i) + "\"}";
    }
  } else {
    text += "{\"version\":1,\"tables\":{\"pos_carts\":[{\"id\":1,\"name\":\"HD-1\",\"user_id\":1}],\"pos_cart_items\":[";
    for (qint64 i = 1; i <= rows; ++i) {
      if (i > 1) text += ',';
      // Long names of ever-changing letters: building the search index over them takes long,
      // while the rows themselves go in quickly.
      text += "{\"id\":" + QByteArray::number(i) + ",\"cart_id\":1,\"sku\":\"SKU-" + QByteArray::number(i) +
              "\",\"name\":\"Dây cáp số " + QByteArray::number(i);
      quint64 x = quint64(i) * 0x9E3779B97F4A7C15ULL;
      for (int word = 0; word < 20; ++word) {
        x ^= x >> 29;
        x *= 0xBF58476D1CE4E5B9ULL;
        text += ' ' + QByteArray::number(x, 36);
      }
      text += "\"}";
    }
    ++count;  // the sale
  }
  text += "]}}";
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) return -1;
  return count;
}

// Tells the running restores that the application quits, without ending this process.
bool emitAboutToQuit() {
  return QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection);
}

}  // namespace

class BackupViewmodelQuitTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // A quit during the restore: it is reported as stopped, never as done; a second start
  // is still refused until the stopped one has ended, and one after it runs whole.
  void quitStopsTheRestoreAndKeepsTheOldData() {
    TestEnv env;
    seedOldData();
    const QString before = snapshot();
    const QString path = env.path(QStringLiteral("backup.json"));
    const qint64 rows = writeDocument(path, QStringLiteral("guests"), 400000);
    QVERIFY(rows > 0);

    BackupViewmodel first, second;
    NotifyFuture running = first.restore(path);
    QTRY_VERIFY_WITH_TIMEOUT(first.restoredRows > 0, 60000);
    QVERIFY(emitAboutToQuit());
    QCOMPARE(second.restore(path).result().message, QStringLiteral("restore_in_progress"));
    const NotifyBack stopped = awaitFuture(running);
    QVERIFY(!stopped.status);
    QCOMPARE(stopped.message, QStringLiteral("restore_error"));
    QCOMPARE(stopped.catchError, BackupViewmodel::kStoppedAtQuit);
    QVERIFY(first.restoredRows < rows);
    QVERIFY(!BackupViewmodel::isRestoring() && !first.isLoading());
    QCOMPARE(snapshot(), before);
    QCOMPARE(Sql::scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));

    // The next restore has a stop of its own, and nobody asks for it.
    QVERIFY(writeDocument(path, QStringLiteral("guests"), 10) > 0);
    const NotifyBack next = awaitFuture(second.restore(path));
    QVERIFY2(next.status, qPrintable(next.catchError));
    QCOMPARE(Sql::scalar(QStringLiteral("SELECT count(*) FROM pos_guests")).toInt(), 10);
  }

  // The program quits during a restore of a large shop: its process ends within two
  // seconds (the application waits for the restore's worker as it ends), and the file
  // then holds the old data, whole. Run as parent and, with kChildFolder set, as the
  // child that restores and quits.
  void quitDuringRestoreEndsTheProcessSoon_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<qint64>("rows");
    QTest::addColumn<qint64>("quitAtRows");  // rows written when the child quits
    QTest::newRow("while rows go in") << QStringLiteral("guests") << qint64(1000000) << qint64(1);
    // Every line and the sale are in: the sale lines' search index is being built, in one
    // long statement.
    QTest::newRow("while the indexes are built") << QStringLiteral("lines") << qint64(30000) << qint64(30001);
  }
  void quitDuringRestoreEndsTheProcessSoon() {
    QFETCH(QString, kind);
    QFETCH(qint64, rows);
    QFETCH(qint64, quitAtRows);
    const QString childFolder = qEnvironmentVariable(kChildFolder);
    if (!childFolder.isEmpty()) return runChild(childFolder, quitAtRows);

    TestEnv env;
    seedOldData();
    const QString before = snapshot();
    DatabaseHelper::instance().close();
    const qint64 written = writeDocument(env.path(QStringLiteral("backup.json")), kind, rows);
    QVERIFY(written > 0);

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(kChildFolder), env.path());
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {QFileInfo(QStringLiteral(__FILE__)).completeBaseName(),  // this file's ctest entry
                 QStringLiteral("quitDuringRestoreEndsTheProcessSoon:") + QLatin1String(QTest::currentDataTag())});
    QVERIFY(child.waitForStarted());
    // One waitForReadyRead may come back before a whole line is there.
    qint64 quitAt = -1;
    QByteArray output;
    const QDeadlineTimer deadline(120000);
    while (quitAt < 0 && !deadline.hasExpired()) {
      while (child.canReadLine()) {
        const QByteArray line = child.readLine();
        output += line;
        if (line.startsWith(kQuitMarker)) quitAt = line.mid(qsizetype(qstrlen(kQuitMarker))).trimmed().toLongLong();
      }
      if (quitAt >= 0 || child.state() == QProcess::NotRunning) break;
      child.waitForReadyRead(int(qMin<qint64>(deadline.remainingTime(), 1000)));
    }
    QVERIFY2(quitAt > 0, (output + child.readAllStandardError().right(4000)).constData());
    QVERIFY(child.waitForFinished(30000));
    const qint64 exitedAt = monotonicMs();
    const qint64 lingered = exitedAt - quitAt;
    qInfo().noquote() << QStringLiteral("%1 rows, quit to exit: %2 ms").arg(written).arg(lingered);
    output += child.readAllStandardOutput();
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
             (output + child.readAllStandardError().right(4000)).constData());
    QVERIFY2(lingered < 2000, qPrintable(QStringLiteral("the process lived %1 ms after its quit").arg(lingered)));

    // The next opening finds the old data, whole.
    QCOMPARE(snapshot(), before);
    QCOMPARE(Sql::scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
  }

 private:
  // The child: the hub's restore into the parent's file; once `quitAtRows` rows are in,
  // says so and quits the application. The process then ends as the program does: the
  // application object waits for the global thread pool, where the restore runs.
  void runChild(const QString& folder, qint64 quitAtRows) {
    TestEnv env;
    DatabaseHelper::instance().setDirectory(QDir(folder).filePath(QStringLiteral("databases")));
    BackupViewmodel vm;
    bool quitting = false;
    connect(&vm, &ViewModel::changed, this, [&] {
      if (quitting || vm.restoredRows < quitAtRows) return;
      quitting = true;
      std::printf("%s%lld\n", kQuitMarker, static_cast<long long>(monotonicMs()));
      std::fflush(stdout);
      QCoreApplication::quit();
    });
    vm.restore(QDir(folder).filePath(QStringLiteral("backup.json")));
    QCoreApplication::exec();
    QVERIFY(quitting);
  }
};

POS_TEST(BackupViewmodelQuitTest)
#include "backup_viewmodel_quit_test.moc"
