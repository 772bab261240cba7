/*
 * Maps rows of pos_settings to SettingModel and back, and runs the entry's queries through Sql.
 * insertOrUpdateById picks one of three paths: update by id, update of the stored entry that has
 * the same name, or insert.
 */
#include "modules/pos/settings/models/setting_model.h"

#include "config/sql.h"

using namespace RecordValue;

namespace pos_settings {

namespace {
const QString kTable = QStringLiteral("pos_settings");
}

SettingModel SettingModel::fromMap(const QVariantMap& row) {
  SettingModel s;
  s.id = optInt(row.value(QStringLiteral("id")));
  s.name = textOr(row.value(QStringLiteral("name")));
  s.value = textOr(row.value(QStringLiteral("value")));
  s.type = textOr(row.value(QStringLiteral("type")));
  s.description = optText(row.value(QStringLiteral("description")));
  return s;
}

QVariantMap SettingModel::toMap() const {
  return {
      {QStringLiteral("id"), var(id)},
      {QStringLiteral("name"), name},
      {QStringLiteral("value"), value},
      {QStringLiteral("type"), type},
      {QStringLiteral("description"), var(description)},
  };
}

QList<SettingModel> SettingModel::getAll() {
  return Sql::selectRecords<SettingModel>(QStringLiteral("SELECT * FROM pos_settings ORDER BY id DESC"));
}

bool SettingModel::existsByName(const QString& name) {
  if (name.isEmpty()) return false;
  return Sql::selectOne(QStringLiteral("SELECT id FROM pos_settings WHERE name = ? LIMIT 1"), {name}).has_value();
}

void SettingModel::insertOrUpdateById(const SettingModel& setting) {
  QVariantMap values = setting.toMap();
  if (setting.id) {
    // The result of Sql::update is compared with zero as the count of changed rows. Zero means no
    // stored row has that id.
    if (Sql::update(kTable, values, QStringLiteral("id = ?"), {*setting.id}) == 0)
      throw DatabaseError(QStringLiteral("No setting with id %1").arg(*setting.id));
    return;
  }
  const auto same = Sql::selectOne(QStringLiteral("SELECT id FROM pos_settings WHERE name = ? LIMIT 1"), {setting.name});
  if (same) {
    // toMap writes a null id. Removing it keeps the matched entry's own id instead of overwriting
    // its key with null.
    values.remove(QStringLiteral("id"));
    // The entry found by name is addressed by its stored id, so only that one row changes.
    Sql::update(kTable, values, QStringLiteral("id = ?"), {same->value(QStringLiteral("id"))});
  } else {
    Sql::insert(kTable, values);
  }
}

}  // namespace pos_settings
