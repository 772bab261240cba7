/*
 * Builds the editable entries of one settings group by merging the default catalogue with the
 * stored rows, saves them one by one, and uploads the non-secret ones. loadData has to fill
 * `settings` before saveAll, because saveAll writes whatever the list holds. apiGo hands the
 * upload to a short-lived ApiGoConfigViewModel and frees it once the reply arrives.
 */
#include "modules/settings/viewmodels/add_view_model.h"

#include <QDebug>
#include <QHash>
#include <memory>

#include "config/secure_store.h"
#include "config/settings_cache.h"
#include "modules/settings/models/default_configs.h"
#include "modules/settings/viewmodels/api_go_config_view_model.h"

namespace settings {

namespace {
// A secret's value: a plain value left in its row (a restored backup) wins and moves to
// the secure store at the next save; else the stored secret; else the default.
QString secretValue(const SettingEntry& entry, const std::optional<SettingModel>& row) {
  if (row && !row->value.isEmpty()) return row->value;
  if (std::optional<QString> stored = SecureStore::instance().read(secretSettingKey(entry.code))) return *stored;
  // Reached only when neither the row nor the secure store has a value. An existing row then gives
  // its empty value rather than the default, so a cleared secret stays cleared.
  return row ? row->value : entry.value;
}
}  // namespace

void AddViewModel::loadData(const QString& groupName) {
  BusyGuard busy(this);
  try {
    // Keyed by name, so when two rows share a name the later one wins (getData is oldest first).
    // Catalogue entries are then matched by name, not by code.
    QHash<QString, SettingModel> byName;
    for (const SettingModel& row : SettingModel::getData()) byName.insert(row.name, row);

    QList<SettingModel> list;
    for (const SettingEntry& entry : defaultConfigs()) {
      if (entry.groupName != groupName) continue;
      std::optional<SettingModel> row;
      if (auto it = byName.constFind(entry.name); it != byName.constEnd()) row = *it;
      SettingModel m;
      // Only the id comes from the row. Name, code, type, description and group come from the
      // catalogue, so a stored row never changes them. A missing row leaves no id, and
      // insertOrUpdate then matches by code or inserts a new row.
      m.id = row ? row->id : std::nullopt;
      m.name = entry.name;
      m.code = entry.code;
      m.type = entry.type;
      m.description = entry.description;
      m.groupName = entry.groupName;
      m.value = entry.secret ? secretValue(entry, row) : (row ? row->value : entry.value);
      list.append(m);
    }
    settings = list;
  } catch (const std::exception& e) {
    qWarning().noquote() << "❌ loadData error: " + QString::fromUtf8(e.what());
  }
}

NotifyFuture AddViewModel::saveAll(bool skipUpload) {
  // Shared with the upload continuation, so the busy state lasts until the reply arrives and not
  // just until this call returns.
  auto busy = std::make_shared<BusyGuard>(this);
  try {
    // An exception from any row skips the cache reload and the upload, and returns save_error at
    // once.
    for (const SettingModel& model : settings) SettingModel::insertOrUpdate(model);
    loadSettingsCache();
  } catch (const std::exception& e) {
    return readyNotify(NotifyBack::fail(QStringLiteral("save_error"), QString::fromUtf8(e.what())));
  }
  if (skipUpload) return readyNotify(NotifyBack::ok(QStringLiteral("save_success")));
  return apiGo(settings).then(this, [busy](bool uploaded) {
    return NotifyBack::ok(uploaded ? QStringLiteral("save_success") : QStringLiteral("save_success_but_sys_error"));
  });
}

QFuture<bool> AddViewModel::apiGo(const QList<SettingModel>& list) {
  Json items = Json::array();
  for (const SettingModel& model : list)
    if (!isSecretSetting(model.code)) items.push_back(model.toApiMap());
  // Parented to this view model, so it is freed with it even if no reply comes; deleteLater frees
  // it sooner once the reply is handled.
  auto* upload = new ApiGoConfigViewModel(this);
  return upload->apiGoSave(items).then(this, [upload](bool ok) {
    upload->deleteLater();
    return ok;
  });
}

}  // namespace settings
