#include <QDir>
#include <QFile>
#include <QTest>
#include <sys/stat.h>

#include "config/secure_store.h"
#include "support/test_env.h"
#include "support/test_registry.h"

class SecureStoreTest : public QObject {
  Q_OBJECT

 private:
  static int modeOf(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return -1;
    return int(info.st_mode & 0777);
  }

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
    QVERIFY(!store.read("token").has_value());
    QCOMPARE(store.readText("token"), QString());
    QVERIFY(store.write("token", secret));
    QVERIFY(store.write("user", "an"));
    QCOMPARE(store.read("token"), std::optional<QString>(secret));

    const QString dir = env.path("secure");
    const QByteArray onDisk = allFilesOf(dir);
    QVERIFY(!onDisk.isEmpty());
    QVERIFY(!onDisk.contains(secret.toUtf8()));
    QVERIFY(!onDisk.contains("tok-3f9a7c"));
    QVERIFY(!onDisk.contains("token"));

    const QStringList files = QDir(dir).entryList(QDir::Files);
    QVERIFY(files.size() >= 2);
    for (const QString& name : files) QCOMPARE(modeOf(QDir(dir).filePath(name)), 0600);
    QCOMPARE(modeOf(dir), 0700);

    // Another start of the program reads the same values back from the files.
    SecureStore::setDirectory(dir);
    QCOMPARE(store.read("token"), std::optional<QString>(secret));
    QVERIFY(store.containsKey("user"));
    QVERIFY(store.remove("user"));
    QVERIFY(store.remove("never-stored"));
    SecureStore::setDirectory(dir);
    QVERIFY(!store.containsKey("user"));
    QCOMPARE(store.readText("token"), secret);
    QVERIFY(store.removeAll());
    SecureStore::setDirectory(dir);
    QVERIFY(!store.containsKey("token"));
  }

  void damagedKeyIsNotReplaced() {
    TestEnv env;
    SecureStore& store = SecureStore::instance();
    QVERIFY(store.write("token", "abc"));
    const QString keyPath = env.path("secure/secure_store.key");
    QFile key(keyPath);
    QVERIFY(key.open(QIODevice::WriteOnly | QIODevice::Truncate));
    key.write("short");
    key.close();
    SecureStore::setDirectory(env.path("secure"));
    QVERIFY(!store.read("token").has_value());
    QVERIFY(!store.write("token", "new"));
    // The sealed values stay as they were; nothing was written over them.
    QFile kept(keyPath);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("short"));
  }

  void failedSaveKeepsOldValue() {
    TestEnv env;
    SecureStore& store = SecureStore::instance();
    QVERIFY(store.write("token", "old"));
    // The data file cannot be replaced any more.
    const QString data = env.path("secure/secure_store.bin");
    QVERIFY(QFile::remove(data));
    QVERIFY(QDir().mkpath(data + "/blocked"));
    QVERIFY(!store.write("token", "new"));
    QCOMPARE(store.readText("token"), QStringLiteral("old"));
    QVERIFY(!store.removeAll());
    QCOMPARE(store.readText("token"), QStringLiteral("old"));
  }

  void otherKeyCannotOpenTheData() {
    TestEnv env;
    SecureStore& store = SecureStore::instance();
    QVERIFY(store.write("token", "abc"));
    QVERIFY(QFile::remove(env.path("secure/secure_store.key")));
    SecureStore::setDirectory(env.path("secure"));
    QVERIFY(!store.read("token").has_value());
  }
};

POS_TEST(SecureStoreTest)
#include "secure_store_test.moc"
