#pragma once

#include <QMap>
#include <QString>
#include <optional>

// The per-user encrypted key-value store for secrets (tokens, the account profile,
// remembered logins). The values live in one file sealed with a libsodium secretbox; the
// key is generated on first use and kept in a separate file that only the user can read.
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
  bool removeAll();
  bool containsKey(const QString& key) { return read(key).has_value(); }

 private:
  SecureStore() = default;
  bool load();
  bool save();
  bool commit(const QMap<QString, QString>& previous);
  QMap<QString, QString> values_;
  bool loaded_ = false;
  int loadedGeneration_ = -1;
};
