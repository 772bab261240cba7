#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

#include "config/record_values.h"

// The POS settings module: free key-value entries of the shop (table pos_settings). Its
// classes share names with the application settings and other modules, hence the
// namespace.
namespace pos_settings {

// One entry of pos_settings. Only these five columns are read and written; the others
// keep their defaults.
class SettingModel {
 public:
  RecordValue::OptInt id;  // empty for an entry not yet stored
  QString name;            // the entry's key, unique
  QString value;
  QString type;  // "string", "number", "boolean" or "json"
  RecordValue::OptText description;

  static SettingModel fromMap(const QVariantMap& row);
  // Exactly "id" (null when empty), "name", "value", "type" and "description".
  QVariantMap toMap() const;

  // Every entry, newest first. Throws DatabaseError.
  static QList<SettingModel> getAll();
  // Whether an entry of that name exists; false for an empty name, without a query.
  static bool existsByName(const QString& name);
  // Without an id: updates the entry of the same name (it keeps its id), else inserts a
  // new one. With an id: updates that entry, and throws DatabaseError when it is gone,
  // so a save that stores nothing is never taken for a success.
  static void insertOrUpdateById(const SettingModel& setting);
};

}  // namespace pos_settings

Q_DECLARE_METATYPE(pos_settings::SettingModel)
