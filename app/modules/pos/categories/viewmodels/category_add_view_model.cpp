/*
 * Saves a category locally and, when online, starts its upload without waiting for it. saveData
 * stores the row and returns at once. apiGo posts the API body, checks the answer's id and
 * updated_at, then writes them into the local row through a heap call object that deletes itself
 * once the reply is handled.
 */
#include "modules/pos/categories/viewmodels/category_add_view_model.h"

#include <QDebug>
#include <exception>

#include "config/format_helpers.h"
#include "modules/pos/categories/viewmodels/api_go_category_view_model.h"
#include "modules/pos/categories/viewmodels/record_calls.h"

NotifyBack CategoryAddViewModel::saveData(const PosCategoryModel& category, bool isOnline) {
  // The busy mark covers only the local save, since the upload is not awaited.
  BusyGuard busy(this);
  PosCategoryModel saved = category;
  try {
    PosCategoryModel::save(saved);
  } catch (const std::exception& e) {
    qWarning().noquote() << "❌ saveData category error: " + QString::fromUtf8(e.what());
    return NotifyBack::fail(QStringLiteral("save_error"));
  }
  if (isOnline) apiGo(saved);  // not waited for; it ends on its own
  return NotifyBack::ok(QStringLiteral("save_success"), QVariant::fromValue(saved));
}

NotifyFuture CategoryAddViewModel::apiGo(const PosCategoryModel& category) {
  // A category without a local id has no row to mark, so no request is made.
  if (!category.id) return readyNotify(NotifyBack::fail(QStringLiteral("error"), QStringLiteral("category not saved")));
  const qint64 localId = *category.id;
  // The call object is its own owner, so the upload outlives the form.
  auto* api = new ApiGoCategoryViewModel();
  // The continuation is bound to api and captures only localId, so it never touches this view
  // model.
  return api->apiGoSave(category.toApiMap()).then(api, [api, localId](const NotifyBack& result) {
    api->deleteLater();
    if (!result.status) return NotifyBack::fail(result.message, result.catchError, result.data);
    const QVariantMap data = result.data.toMap();
    const auto idBackend = RecordCalls::wholeNumber(data.value(QStringLiteral("id")));
    const QVariant updatedAt = data.value(QStringLiteral("updated_at"));
    // updated_at must be a string that parseDateTime accepts. A numeric timestamp fails the type
    // check, for example, and the row stays at synced 0.
    if (!idBackend || updatedAt.typeId() != QMetaType::QString || !parseDateTime(updatedAt.toString()).isValid()) {
      qWarning().noquote() << "❌ category upload: answer without a usable data.id / data.updated_at";
      return NotifyBack::fail(QStringLiteral("error"), QStringLiteral("answer without data.id or data.updated_at"));
    }
    try {
      PosCategoryModel::updateBackendId(localId, *idBackend, updatedAt);
    } catch (const std::exception& e) {
      qWarning().noquote() << "❌ category upload: " + QString::fromUtf8(e.what());
      return NotifyBack::fail(QStringLiteral("error"), QString::fromUtf8(e.what()));
    }
    return NotifyBack::ok(QStringLiteral("save"));
  });
}
