#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include "config/json.h"
#include "config/record_values.h"

namespace settings {

// One application setting as edited, saved and uploaded (table settings). A save from
// the settings screens writes the row and the preference "setting_" + code, which the
// settings cache is built from; the server's configuration writes the table only.
// Secret settings keep their value in the secure store: their row and the upload hold
// no value, and no preference is written for them.
class SettingModel {
 public:
  RecordValue::OptInt id;
  RecordValue::OptInt idBackend;
  QString name;
  QString code;
  QString value;
  QString type = QStringLiteral("string");
  RecordValue::OptText description;
  QString groupName;

  // Lenient: a column of another kind (a number from a restored backup) is read as its
  // text, so one odd row never makes a whole group uneditable.
  static SettingModel fromMap(const QVariantMap& row);
  // The row of a save: id, name, code, value, type, description, group_name.
  QVariantMap toMap() const;
  // One element of the upload; "id" is the server id.
  Json toApiMap() const;

  // Every row, oldest first.
  static QList<SettingModel> getData();
  // Stores one entry in the table (by id, else by code, else a new row) and in the
  // preferences, then reloads the settings cache. Throws on a database, preference or
  // secure-store failure.
  static void insertOrUpdate(const SettingModel& model);
  // Stores the server's configuration object in the table only: one row per member
  // (its "id" member included), updated by code or inserted with `idBackend`. A secret
  // member goes to the secure store instead (an empty one keeps the stored secret).
  // Throws on failure; the rows written before stay. On the UI thread (the secure store's).
  static void saveIntoBackend(const Json& config, const QVariant& idBackend);
  // The two halves of saveIntoBackend, for a configuration stored on a worker: the secret
  // members that carry a value, in one sealing of the secure store (UI thread; throws
  // when the store cannot keep them, having kept none), then the rows, on any thread.
  static void keepSecretsFromBackend(const Json& config);
  static void saveRowsFromBackend(const Json& config, const QVariant& idBackend);
};

}  // namespace settings
