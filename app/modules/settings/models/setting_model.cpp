/*
 * Reads and writes rows of the settings table and keeps two side copies in step. Plain values are
 * mirrored into the preferences under "setting_<code>", while secret ones go to the secure store
 * and their column is left empty. insertOrUpdate handles one edited setting: it writes the secure
 * store, the row and the preferences in that order, then reloads the settings cache.
 * saveIntoBackend takes a JSON object mapping codes to values from the server, storing the secrets
 * first and then inserting or updating one row per code.
 */
#include "modules/settings/models/setting_model.h"

#include "config/preferences.h"
#include "config/secure_store.h"
#include "config/settings_cache.h"
#include "config/sql.h"
#include "modules/settings/models/default_configs.h"

using namespace RecordValue;

namespace settings {

namespace {
const QString kTable = QStringLiteral("settings");

// For example, code currency gives the key setting_currency.
QString prefKey(const QString& code) { return QStringLiteral("setting_") + code; }

std::optional<QVariantMap> rowByCode(const QString& code) {
  // Returns only the first matching row; the id and value columns are selected, though callers
  // here only test whether a row exists.
  return Sql::selectOne(QStringLiteral("SELECT id, value FROM settings WHERE code = ? LIMIT 1"), {code});
}

void storeSecret(const QString& code, const QString& value) {
  // A failed write throws DatabaseError, which stops insertOrUpdate before any row is touched.
  if (!SecureStore::instance().write(secretSettingKey(code), value))
    throw DatabaseError(QStringLiteral("The secure store could not keep the setting %1").arg(code));
}

// A JSON member as the text stored in the column.
QString jsonText(const Json& value) {
  // Null becomes empty text, a string becomes its raw contents without quotes, and anything else
  // becomes its JSON text: 10 gives "10" and true gives "true".
  if (value.is_null()) return QLatin1String("");
  if (value.is_string()) return JsonUtil::str(value.get<std::string>());
  return JsonUtil::dump(value);
}
}  // namespace

SettingModel SettingModel::fromMap(const QVariantMap& row) {
  SettingModel m;
  m.id = optInt(row.value(QStringLiteral("id")));
  m.idBackend = optInt(row.value(QStringLiteral("id_backend")));
  m.name = textOr(row.value(QStringLiteral("name")), QLatin1String(""));
  m.code = textOr(row.value(QStringLiteral("code")), QLatin1String(""));
  m.value = textOr(row.value(QStringLiteral("value")), QLatin1String(""));
  // Missing columns read as empty text, except type, which falls back to "string"; id and
  // id_backend stay unset.
  m.type = textOr(row.value(QStringLiteral("type")), QStringLiteral("string"));
  m.description = optText(row.value(QStringLiteral("description")));
  m.groupName = textOr(row.value(QStringLiteral("group_name")), QLatin1String(""));
  return m;
}

QVariantMap SettingModel::toMap() const {
  // id_backend is not part of this map, so inserts and updates made from a model leave that column
  // alone.
  return {
      {QStringLiteral("id"), var(id)},
      {QStringLiteral("name"), name},
      {QStringLiteral("code"), code},
      {QStringLiteral("value"), value},
      {QStringLiteral("type"), type},
      {QStringLiteral("description"), var(description)},
      {QStringLiteral("group_name"), groupName},
  };
}

Json SettingModel::toApiMap() const {
  Json j = Json::object();
  // The server's id goes out as "id"; the local id is not sent.
  j["id"] = json(idBackend);
  j["name"] = json(name);
  j["code"] = json(code);
  j["value"] = json(value);
  j["type"] = json(type);
  j["description"] = json(description);
  j["group_name"] = json(groupName);
  return j;
}

QList<SettingModel> SettingModel::getData() {
  return Sql::selectRecords<SettingModel>(QStringLiteral("SELECT * FROM settings ORDER BY id ASC"));
}

void SettingModel::insertOrUpdate(const SettingModel& model) {
  const bool secret = isSecretSetting(model.code);
  // The secret is kept before its row is emptied, so a failing store loses nothing.
  if (secret) storeSecret(model.code, model.value);
  QVariantMap values = model.toMap();
  if (secret) values.insert(QStringLiteral("value"), QLatin1String(""));

  if (model.id) {
    // With an id, the row is updated in place whatever its code.
    Sql::update(kTable, values, QStringLiteral("id = ?"), {*model.id});
  } else {
    values.remove(QStringLiteral("id"));
    // The row of the code is looked for under the write lock: one stored meanwhile by
    // the full download is updated, not met by a second insert of its code.
    SqlTransaction transaction;
    if (rowByCode(model.code))
      Sql::update(kTable, values, QStringLiteral("code = ?"), {model.code});
    else
      Sql::insert(kTable, values);
    transaction.commit();
  }

  Preferences& prefs = Preferences::instance();
  // A secret drops any plain copy still held in the preferences. A plain value is written to the
  // preferences, and a failed write there throws DatabaseError and skips the cache reload.
  if (secret) {
    if (prefs.contains(prefKey(model.code))) prefs.remove(prefKey(model.code));
  } else if (!prefs.setValueChecked(prefKey(model.code), model.value)) {
    throw DatabaseError(QStringLiteral("The preferences could not keep the setting %1").arg(model.code));
  }
  // Reloaded last, so the cache reads the row and the preferences as they now stand.
  loadSettingsCache();
}

void SettingModel::keepSecretsFromBackend(const Json& config) {
  // Anything but a JSON object is ignored.
  if (!config.is_object()) return;
  QMap<QString, std::optional<QString>> secrets;
  QStringList codes;
  for (auto it = config.begin(); it != config.end(); ++it) {
    const QString code = JsonUtil::str(it.key());
    const QString text = jsonText(it.value());
    // A shop set up from its server gets its keys; an empty one keeps what is stored.
    if (!isSecretSetting(code) || text.isEmpty()) continue;
    secrets.insert(secretSettingKey(code), text);
    codes << code;
  }
  // All keys go to the store in one apply call, and the error names every code collected.
  if (!secrets.isEmpty() && !SecureStore::instance().apply(secrets))
    throw DatabaseError(QStringLiteral("The secure store could not keep the setting %1").arg(codes.join(QStringLiteral(", "))));
}

void SettingModel::saveRowsFromBackend(const Json& config, const QVariant& idBackend) {
  if (!config.is_object()) return;
  for (auto it = config.begin(); it != config.end(); ++it) {
    const QString code = JsonUtil::str(it.key());
    QString text = jsonText(it.value());
    if (isSecretSetting(code)) {
      // The value is in the secure store (keepSecretsFromBackend); the row holds none,
      // and an empty one changes nothing of a stored row.
      if (text.isEmpty() && rowByCode(code)) continue;
      // An empty secret for a code that has no row still creates that row, with an empty value.
      text = QLatin1String("");
    }
    // A code without a row gets a new one named after its code, with type string, group pos and
    // the given backend id.
    if (rowByCode(code)) {
      Sql::update(kTable, {{QStringLiteral("value"), text}}, QStringLiteral("code = ?"), {code});
    } else {
      Sql::insert(kTable, {{QStringLiteral("id_backend"), idBackend},
                           {QStringLiteral("code"), code},
                           {QStringLiteral("name"), code},
                           {QStringLiteral("type"), QStringLiteral("string")},
                           {QStringLiteral("group_name"), QStringLiteral("pos")},
                           {QStringLiteral("value"), text}});
    }
  }
}

void SettingModel::saveIntoBackend(const Json& config, const QVariant& idBackend) {
  // Secrets come first: if the store fails, this throws before any row is written or emptied.
  keepSecretsFromBackend(config);
  saveRowsFromBackend(config, idBackend);
}

}  // namespace settings
