/*
 * Checks that a committed sale outlives a process that is killed before it closes the database.
 * The parent confirms WAL journalling with FULL synchronous, closes its own connection, and forks.
 * The child commits a cart and one line in one transaction, reports the outcome over a pipe, and
 * sleeps. After checking that the WAL file exists, the parent kills the child with SIGKILL and
 * reads both rows back through a new connection.
 */
#include <QFile>
#include <QTest>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "config/database_helper.h"
#include "config/sql.h"
#include "support/test_env.h"
#include "support/test_registry.h"

class DatabaseDurabilityTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void committedSaleSurvivesAKilledProcess() {
    TestEnv env;
    QCOMPARE(Sql::scalar("PRAGMA journal_mode").toString(), QStringLiteral("wal"));
    QCOMPARE(Sql::scalar("PRAGMA synchronous").toInt(), 2);  // FULL
    // Closed before fork so the child does not inherit an open SQLite connection; each process
    // then opens its own.
    DatabaseHelper::instance().close();

    int ready[2];
    QCOMPARE(pipe(ready), 0);
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
      // The child commits a sale, says so, and waits to be killed before it closes.
      close(ready[0]);
      int status = 1;
      try {
        SqlTransaction sale;
        const qint64 cart = Sql::insert("pos_carts", {{"user_id", 1}, {"name", "paid"}});
        Sql::insert("pos_cart_items", {{"cart_id", cart}, {"name", "line"}, {"quantity", 2}});
        sale.commit();
        status = 0;
      } catch (...) {
      }
      const char answer = status == 0 ? 'y' : 'n';
      if (write(ready[1], &answer, 1) != 1) _exit(1);
      // The child never returns or exits normally, so no destructor runs and the database is left
      // as a crash would leave it.
      for (;;) pause();
    }
    close(ready[1]);
    char answer = 0;
    // The read blocks until the child's single byte arrives, so the WAL check below runs after the
    // commit.
    QCOMPARE(read(ready[0], &answer, 1), ssize_t(1));
    close(ready[0]);
    // The commit sits in the write-ahead log, not yet folded into the file.
    QVERIFY(QFile::exists(env.path("databases/app.db-wal")));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    QCOMPARE(answer, 'y');
    // WIFSIGNALED confirms that the child died from the signal rather than by exiting.
    QVERIFY(WIFSIGNALED(status));

    QCOMPARE(Sql::scalar("SELECT name FROM pos_carts").toString(), QStringLiteral("paid"));
    QCOMPARE(Sql::scalar("SELECT quantity FROM pos_cart_items").toInt(), 2);
  }
};

POS_TEST(DatabaseDurabilityTest)
#include "database_durability_test.moc"
