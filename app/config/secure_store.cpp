/*
 * Keeps SecureStore's values in one libsodium secretbox file, whose key sits in a second
 * owner-only file in the same directory. `load` reads both files into `values_` once per directory
 * generation, and `setDirectory` bumps that generation so the next call reloads. Every public call
 * takes `mutex_` and loads the store; writers go through `loadForWrite`, which replaces a damaged
 * store. A writer then changes `values_`, and `commit` seals the whole map again, putting the old
 * map back if sealing or writing fails. Files are written through QSaveFile, so a failed write
 * leaves the previous file in place.
 */
#include "config/secure_store.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <sodium.h>

#include "config/json.h"

namespace {
// Empty means the default AppData location chosen in `directory()`. It is a function-local static,
// shared by every call in the process.
QString& dirOverride() {
  static QString dir;
  return dir;
}
// Bumped by each `setDirectory`. `load` compares it with `loadedGeneration_`, so a changed
// directory forces a reload even after a successful load.
int& generation() {
  static int g = 0;
  return g;
}
constexpr auto kKeyFile = "secure_store.key";
constexpr auto kDataFile = "secure_store.bin";

// QSaveFile writes to a temporary file and replaces `path` only on commit. The owner-only
// permissions are set on the temporary file and again on the final path after commit. A failure in
// opening, committing or setting permissions returns false.
bool writePrivateFile(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  file.write(bytes);
  if (!file.commit()) return false;
  return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// The key file is created once; a key of the wrong size means the file is damaged and
// is not silently replaced, for that would make every stored secret unreadable.
std::optional<QByteArray> loadOrCreateKey(const QString& dir) {
  const QString path = dir + '/' + kKeyFile;
  QFile file(path);
  if (file.exists()) {
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray key = file.readAll();
    if (key.size() != crypto_secretbox_KEYBYTES) return std::nullopt;
    return key;
  }
  // No key file yet: a fresh random key is generated and stored. If storing it fails, nothing is
  // returned, so no data is ever sealed with a key that was not kept.
  QByteArray key(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
  crypto_secretbox_keygen(reinterpret_cast<unsigned char*>(key.data()));
  if (!writePrivateFile(path, key)) return std::nullopt;
  return key;
}
}  // namespace

SecureStore& SecureStore::instance() {
  static SecureStore store;
  return store;
}

void SecureStore::setDirectory(const QString& dir) {
  dirOverride() = dir;
  ++generation();
}

QString SecureStore::directory() {
  QString dir = dirOverride();
  if (dir.isEmpty()) dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/secure");
  QDir().mkpath(dir);
  // The directory is narrowed to owner read, write and execute each time it is resolved, not only
  // when it is created.
  QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  return dir;
}

bool SecureStore::load() {
  // Returns without touching any file while the same directory generation is loaded. A failed load
  // leaves `loaded_` false, so the next call tries again.
  if (loaded_ && loadedGeneration_ == generation()) return true;
  damaged_ = false;
  if (sodium_init() < 0) return false;
  // Cleared before reading, so a failed load leaves an empty map and a damaged store reads as
  // empty.
  values_.clear();
  const QString dir = directory();
  auto key = loadOrCreateKey(dir);
  if (!key) {
    qWarning() << "❌ secure store: the key file cannot be read";
    // Damaged only when a key file exists but cannot be read or has the wrong size. A failure to
    // create a new key is not damage, so `loadForWrite` moves nothing aside for it.
    damaged_ = QFile::exists(dir + '/' + kKeyFile);
    return false;
  }
  QFile file(dir + '/' + kDataFile);
  // A good key with no data file is an empty store and loads successfully.
  if (file.exists()) {
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray sealed = file.readAll();
    // The file is the nonce followed by the MAC and the ciphertext. With libsodium's 24-byte nonce
    // and 16-byte MAC, a 100-byte file opens to 60 bytes of JSON, and anything under 40 bytes
    // cannot be a sealed value.
    if (sealed.size() < int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)) {
      qWarning() << "❌ secure store: the data file is truncated";
      damaged_ = true;
      return false;
    }
    const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.constData());
    const auto* cipher = nonce + crypto_secretbox_NONCEBYTES;
    const qsizetype cipherLen = sealed.size() - crypto_secretbox_NONCEBYTES;
    QByteArray plain(cipherLen - crypto_secretbox_MACBYTES, Qt::Uninitialized);
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()), cipher, cipherLen, nonce,
                                   reinterpret_cast<const unsigned char*>(key->constData())) != 0) {
      qWarning() << "❌ secure store: the data file does not open with this user's key";
      damaged_ = true;
      return false;
    }
    const Json doc = JsonUtil::parse(plain);
    // The plaintext is wiped once parsed. Values that are not strings, and a document that is not
    // an object, are left out without a warning.
    sodium_memzero(plain.data(), plain.size());
    if (doc.is_object())
      for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it->is_string()) values_.insert(JsonUtil::str(it.key()), JsonUtil::str(it->get<std::string>()));
  }
  loaded_ = true;
  loadedGeneration_ = generation();
  return true;
}

// A damaged store would refuse every later write, so login could never store a token
// again. The damaged files are kept beside under a new name (someone may still recover
// them) and a new, empty store takes their place.
bool SecureStore::loadForWrite() {
  if (load()) return true;
  // A failure that is not damage, such as an unopenable data file or a failed `sodium_init`, is
  // returned as is and nothing is moved.
  if (!damaged_) return false;
  const QString dir = directory();
  // UTC time to the millisecond. Both files get the same suffix, so the moved key stays paired
  // with its data.
  const QString suffix = QStringLiteral(".damaged-") + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmsszzz"));
  for (const char* name : {kKeyFile, kDataFile}) {
    const QString path = dir + '/' + QLatin1String(name);
    if (QFile::exists(path) && !QFile::rename(path, path + suffix)) return false;
  }
  qWarning().noquote() << "⚠️ secure store: damaged files moved aside as *" + suffix + "; a new store was started";
  damaged_ = false;
  // With both files gone, `loadOrCreateKey` makes a new key and there is no data file, so this
  // load gives an empty store.
  return load();
}

// Reads the key file on each save and serializes the whole map as one JSON object of strings.
bool SecureStore::save() {
  const QString dir = directory();
  auto key = loadOrCreateKey(dir);
  if (!key) return false;
  Json doc = Json::object();
  for (auto it = values_.begin(); it != values_.end(); ++it) doc[JsonUtil::str(it.key())] = JsonUtil::str(it.value());
  QByteArray plain = QByteArray::fromStdString(doc.dump());
  QByteArray sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), Qt::Uninitialized);
  auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
  // A new random nonce for every sealing, since a secretbox nonce must never repeat under one key.
  randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(plain.constData()),
                        plain.size(), nonce, reinterpret_cast<const unsigned char*>(key->constData()));
  sodium_memzero(plain.data(), plain.size());
  return writePrivateFile(dir + '/' + kDataFile, sealed);
}

// A store that fails to load answers nullopt, just like a missing key.
std::optional<QString> SecureStore::read(const QString& key) {
  const std::lock_guard lock(mutex_);
  if (!load()) return std::nullopt;
  auto it = values_.constFind(key);
  if (it == values_.constEnd()) return std::nullopt;
  return *it;
}

// A change that could not be saved is not kept in memory either: readers must never see
// a value that the next start of the program will not find.
bool SecureStore::commit(const QMap<QString, QString>& previous) {
  if (save()) return true;
  qWarning() << "❌ secure store: the values could not be saved";
  values_ = previous;
  return false;
}

bool SecureStore::write(const QString& key, const QString& value) {
  const std::lock_guard lock(mutex_);
  if (!loadForWrite()) return false;
  // The copy lets `commit` restore the map if the new value cannot be saved.
  const auto previous = values_;
  values_.insert(key, value);
  return commit(previous);
}

bool SecureStore::remove(const QString& key) {
  const std::lock_guard lock(mutex_);
  if (!loadForWrite()) return false;
  const auto previous = values_;
  // Removing an absent key succeeds without rewriting the file.
  if (values_.remove(key) == 0) return true;
  return commit(previous);
}

bool SecureStore::apply(const QMap<QString, std::optional<QString>>& changes,
                        QMap<QString, std::optional<QString>>* before) {
  const std::lock_guard lock(mutex_);
  if (!loadForWrite()) return false;
  const auto previous = values_;
  // `before` is filled from the values held before any change, under the same lock as the change
  // itself.
  if (before) {
    before->clear();
    for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
      const auto held = values_.constFind(it.key());
      before->insert(it.key(), held == values_.constEnd() ? std::nullopt : std::optional<QString>(*held));
    }
  }
  // Changes are applied in key order: a value inserts or replaces, and nullopt removes.
  for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
    if (it.value())
      values_.insert(it.key(), *it.value());
    else
      values_.remove(it.key());
  }
  // Nothing actually changed, for example writing a value already held or removing absent keys, so
  // nothing is sealed or written.
  if (values_ == previous) return true;
  return commit(previous);
}

bool SecureStore::removeAll() {
  const std::lock_guard lock(mutex_);
  if (!loadForWrite()) return false;
  const auto previous = values_;
  // Clearing still seals and writes an empty map, even when the store was already empty.
  values_.clear();
  return commit(previous);
}
