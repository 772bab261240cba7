/*
 * Tests drive the SecureStore singleton against files in the test environment. They cover round
 * trips that leave no clear text on disk, file and directory permissions, recovery from damaged
 * files, apply reporting previous values, concurrent writers, and a save that fails. Calling
 * setDirectory again with the same directory makes the store read its files afresh, standing in
 * for a new start of the program. modeOf and allFilesOf inspect the state on disk directly, with
 * stat and raw reads.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>
#include <QtConcurrent/QtConcurrentRun>
#include <sys/stat.h>

#include "config/secure_store.h"
#include "support/test_env.h"
#include "support/test_registry.h"

class SecureStoreTest : public QObject {
  Q_OBJECT

 private:
  // Returns only the permission bits (st_mode masked with 0777), or -1 when stat fails, so a
  // missing file can never match 0600.
  static int modeOf(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return -1;
    return int(info.st_mode & 0777);
  }

  // Joins every regular file in the directory, in entryList order, so one search covers all stored
  // bytes. A file that cannot be opened adds nothing.
  static QByteArray allFilesOf(const QString& dir) {
    QByteArray bytes;
    for (const QString& name : QDir(dir).entryList(QDir::Files)) {
      QFile file(QDir(dir).filePath(name));
      file.open(QIODevice::ReadOnly);
      bytes += file.readAll();
    }
    return bytes;
  }

 private Q_SLOTS:
  void roundTripKeepsNoClearText() {
    TestEnv env;
    const QString secret = QStringLiteral("tok-3f9a7c Mật khẩu");
    SecureStore& store = SecureStore::instance();
    // On a fresh store, read gives no value and readText gives a null QString.
    QVERIFY(!store.read("token").has_value());
    QCOMPARE(store.readText("token"), QString());
    QVERIFY(store.write("token", secret));
    QVERIFY(store.write("user", "an"));
    QCOMPARE(store.read("token"), std::optional<QString>(secret));

    const QString dir = env.path("secure");
    const QByteArray onDisk = allFilesOf(dir);
    QVERIFY(!onDisk.isEmpty());
    // Neither the secret, its ASCII prefix nor the key name may appear in any file, so both keys
    // and values are stored in unreadable form.
    QVERIFY(!onDisk.contains(secret.toUtf8()));
    QVERIFY(!onDisk.contains("tok-3f9a7c"));
    QVERIFY(!onDisk.contains("token"));

    const QStringList files = QDir(dir).entryList(QDir::Files);
    // At least two files are expected. The damage test later names them secure_store.key and
    // secure_store.bin.
    QVERIFY(files.size() >= 2);
    // Every file must be readable and writable by its owner only (0600), and the directory must be
    // owner-only (0700).
    for (const QString& name : files) QCOMPARE(modeOf(QDir(dir).filePath(name)), 0600);
    QCOMPARE(modeOf(dir), 0700);

    // Another start of the program reads the same values back from the files.
    SecureStore::setDirectory(dir);
    QCOMPARE(store.read("token"), std::optional<QString>(secret));
    QVERIFY(store.containsKey("user"));
    QVERIFY(store.remove("user"));
    // Removing a key that was never stored still reports success.
    QVERIFY(store.remove("never-stored"));
    // Reloading after remove shows that the removal reached the files and not only memory.
    SecureStore::setDirectory(dir);
    QVERIFY(!store.containsKey("user"));
    QCOMPARE(store.readText("token"), secret);
    QVERIFY(store.removeAll());
    SecureStore::setDirectory(dir);
    QVERIFY(!store.containsKey("token"));
  }

  // A damaged store reads as empty; the next write keeps the damaged files aside and
  // starts a new store, so a login can store its token again.
  void damagedStoreAcceptsANewToken_data() {
    QTest::addColumn<QString>("damage");
    // Three kinds of damage: a key file cut to five bytes, a data file cut to five bytes, and a
    // full 32-byte key that is not the one the data was written with.
    QTest::newRow("short key") << "key";
    QTest::newRow("truncated data") << "data";
    QTest::newRow("key of another store") << "other key";
  }
  void damagedStoreAcceptsANewToken() {
    QFETCH(QString, damage);
    TestEnv env;
    SecureStore& store = SecureStore::instance();
    QVERIFY(store.write("token", "abc"));
    const QString dir = env.path("secure");
    const QString damagedFile = dir + (damage == "data" ? "/secure_store.bin" : "/secure_store.key");
    QByteArray damagedBytes = "short";
    if (damage == "other key") {
      QVERIFY(QFile::remove(damagedFile));
      damagedBytes = QByteArray(32, 'k');
    }
    QFile file(damagedFile);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(damagedBytes);
    file.close();

    SecureStore::setDirectory(dir);
    // Each failed read is expected to log a warning starting with the cross mark. ignoreMessage
    // also makes the test fail if that message never appears.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("❌ secure store: .*"));
    QVERIFY(!store.read("token").has_value());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("❌ secure store: .*"));
    // The write is expected to log a failed read first and then the notice that the damaged files
    // were moved aside.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^⚠️ secure store: damaged files moved aside"));
    QVERIFY(store.write("token", "new"));
    SecureStore::setDirectory(dir);
    QCOMPARE(store.readText("token"), QStringLiteral("new"));

    // The damaged file is kept, as it was, beside the new store.
    const QStringList kept = QDir(dir).entryList({QFileInfo(damagedFile).fileName() + ".damaged-*"}, QDir::Files);
    QCOMPARE(kept.size(), 1);
    QFile old(QDir(dir).filePath(kept.first()));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), damagedBytes);
  }

  // apply gives what the changed keys held before, read under the same lock as the change.
  void applyGivesWhatTheKeysHeld() {
    TestEnv env;
    SecureStore& store = SecureStore::instance();
    QVERIFY(store.write("a", "1"));
    QMap<QString, std::optional<QString>> before;
    // before gets an entry for every key in the change: a with the value it held, and b with
    // nullopt because it was absent.
    QVERIFY(store.apply({{"a", QStringLiteral("2")}, {"b", QStringLiteral("3")}}, &before));
    const QMap<QString, std::optional<QString>> expected{{"a", QStringLiteral("1")}, {"b", std::nullopt}};
    QCOMPARE(before, expected);
    QCOMPARE(store.readText("a"), QStringLiteral("2"));
  }

  // A worker (a restore) writes while the UI thread reads and writes: no write is lost.
  void writesFromTwoThreadsAreAllKept() {
    TestEnv env;
    SecureStore& store = SecureStore::instance();
    constexpr int kEach = 40;
    // The worker uses apply while this thread uses write and read, on separate keys. After a
    // reload all 80 values must be present, so neither thread's save overwrote the other's.
    QFuture<bool> worker = QtConcurrent::run([&store] {
      bool ok = true;
      for (int i = 0; i < kEach; ++i) ok = store.apply({{QStringLiteral("w%1").arg(i), QStringLiteral("x")}}) && ok;
      return ok;
    });
    bool ok = true;
    for (int i = 0; i < kEach; ++i) {
      ok = store.write(QStringLiteral("u%1").arg(i), QStringLiteral("y")) && ok;
      // The result is discarded. The read only interleaves reads with the writes.
      store.read(QStringLiteral("w%1").arg(i));
    }
    QVERIFY(ok);
    QVERIFY(worker.result());
    // directory() returns the current directory, so this call only reloads.
    SecureStore::setDirectory(SecureStore::directory());  // read back from the file
    for (int i = 0; i < kEach; ++i) {
      QCOMPARE(store.readText(QStringLiteral("w%1").arg(i)), QStringLiteral("x"));
      QCOMPARE(store.readText(QStringLiteral("u%1").arg(i)), QStringLiteral("y"));
    }
  }

  void failedSaveKeepsOldValue() {
    TestEnv env;
    SecureStore& store = SecureStore::instance();
    QVERIFY(store.write("token", "old"));
    // The data file cannot be replaced any more.
    const QString data = env.path("secure/secure_store.bin");
    // Replacing the data file with a non-empty directory makes every later save of it fail.
    QVERIFY(QFile::remove(data));
    QVERIFY(QDir().mkpath(data + "/blocked"));
    // A failed save returns false and the old value stays readable. removeAll fails the same way
    // and also changes nothing.
    QVERIFY(!store.write("token", "new"));
    QCOMPARE(store.readText("token"), QStringLiteral("old"));
    QVERIFY(!store.removeAll());
    QCOMPARE(store.readText("token"), QStringLiteral("old"));
  }

};

POS_TEST(SecureStoreTest)
#include "secure_store_test.moc"
