#include <QSemaphore>
#include <QSqlQuery>
#include <QTest>

#include "config/database_reader.h"
#include "config/sql.h"
#include "support/test_env.h"
#include "support/test_registry.h"

namespace {
NotifyBack unitCount(DatabaseReaderThread& reader) {
  return awaitFuture(reader.run([](QSqlDatabase& db) -> QVariant {
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT count(*) FROM pos_units")) || !query.next()) throw DatabaseError("count");
    return query.value(0);
  }));
}
void addUnit(const QString& name) { Sql::insert("pos_units", {{"name", name}, {"name_short", name}}); }
}  // namespace

class DatabaseReaderThreadTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // The open connection sees each commit at its next read, and moves to a new file when
  // the application's database does.
  void followsCommitsAndTheFile() {
    DatabaseReaderThread reader;
    {
      TestEnv env;
      addUnit("Cái");
      QCOMPARE(unitCount(reader).data.toInt(), 1);
      addUnit("Hộp");
      QCOMPARE(unitCount(reader).data.toInt(), 2);
    }
    TestEnv other;
    QCOMPARE(unitCount(reader).data.toInt(), 0);
  }

  // Gone with reads still queued: the read in progress ends, the queued one never runs.
  void queuedReadsAreDroppedWithTheReader() {
    TestEnv env;
    QSemaphore started, gate;
    bool ranLate = false;
    NotifyFuture running, queued;
    {
      DatabaseReaderThread reader;
      running = reader.run([&started, &gate](QSqlDatabase&) -> QVariant {
        started.release();
        gate.acquire();
        return 1;
      });
      queued = reader.run([&ranLate](QSqlDatabase&) -> QVariant {
        ranLate = true;
        return 2;
      });
      started.acquire();
    }
    gate.release();
    // Results arrive through the event loop: waiting without it would never see them.
    QTRY_VERIFY(running.isFinished() && queued.isFinished());
    QCOMPARE(running.result().data.toInt(), 1);
    QVERIFY(queued.isCanceled());
    QVERIFY(!ranLate);
  }
};

POS_TEST(DatabaseReaderThreadTest)
#include "database_reader_thread_test.moc"
