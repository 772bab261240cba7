#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

// The per-user persistent key-value store of preferences ("language", "setting_" plus a
// setting's code, "last_auto_backup_date", ...). Values are kept as text.
class Preferences {
 public:
  static Preferences& instance();

  // Tests point the store at a file of their own; the next access reopens it.
  static void setFilePath(const QString& path);

  bool contains(const QString& key) const;
  QVariant value(const QString& key, const QVariant& fallback = {}) const;
  QString text(const QString& key, const QString& fallback = {}) const;
  void setValue(const QString& key, const QVariant& value);
  // `setValue` that reports whether the value reached the file: it writes, syncs and
  // then reads the store's status, so a full disk or an unwritable folder gives false.
  bool setValueChecked(const QString& key, const QVariant& value);
  void remove(const QString& key);
  QStringList keys() const;
  void clear();
  void sync();

 private:
  Preferences();
  QSettings& store() const;
  mutable std::unique_ptr<QSettings> settings_;
};
