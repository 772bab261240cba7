#pragma once

#include <QMap>
#include <QString>
#include <mutex>
#include <optional>

// The per-user encrypted key-value store for secrets (tokens, the account profile,
// remembered logins). The values live in one file sealed with a libsodium secretbox; the
// key is generated on first use and kept in a separate file that only the user can read.
// A damaged store reads as empty; the next write moves its files aside (suffix
// ".damaged-<time>") and starts a new store.
// One store for every thread: each call holds the store's lock (a restore writes its
// secrets from its worker).
class SecureStore {
 public:
  static SecureStore& instance();

  // Tests point the store at a folder of their own; the next access reloads.
  static void setDirectory(const QString& dir);
  static QString directory();

  std::optional<QString> read(const QString& key);
  // `read` with an empty text for a missing key.
  QString readText(const QString& key) { return read(key).value_or(QString()); }
  bool write(const QString& key, const QString& value);
  bool remove(const QString& key);
  // Writes (a value) or removes (nullopt) several keys in one sealing: all of them are
  // stored, or on failure none and the store keeps what it held. With `previous`, what
  // the changed keys held before (nullopt: absent), read under the same lock.
  bool apply(const QMap<QString, std::optional<QString>>& changes,
             QMap<QString, std::optional<QString>>* previous = nullptr);
  bool removeAll();
  bool containsKey(const QString& key) { return read(key).has_value(); }

 private:
  SecureStore() = default;
  bool load();
  // `load`, and on a damaged store: its files moved aside and a new store started.
  bool loadForWrite();
  bool save();
  bool commit(const QMap<QString, QString>& previous);
  std::mutex mutex_;
  QMap<QString, QString> values_;
  bool loaded_ = false;
  bool damaged_ = false;  // the last load failed on a damaged key or data file
  int loadedGeneration_ = -1;
};
