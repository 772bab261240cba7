#include "modules/pos/categories/viewmodels/unit_add_view_model.h"

#include <QDebug>
#include <exception>
#include <memory>

#include "config/sql.h"
#include "modules/pos/categories/viewmodels/api_go_unit_view_model.h"
#include "modules/pos/categories/viewmodels/record_calls.h"

NotifyFuture UnitAddViewModel::saveData(const UnitModel& unit, bool isOnline) {
  if (isLoading()) {
    // The form submits on Enter as well as on its button: a second submit while the
    // first waits for the server would store a new unit twice.
    safeNotify();
    return readyNotify(NotifyBack::fail(QStringLiteral("save_in_progress")));
  }
  auto busy = std::make_shared<BusyGuard>(this);
  UnitModel saved = unit;
  try {
    SqlTransaction transaction;
    if (saved.isDefault.value_or(0) == 1) UnitModel::resetAllDefault();
    UnitModel::save(saved);
    transaction.commit();
  } catch (const std::exception& e) {
    qWarning().noquote() << "❌ saveData unit error: " + QString::fromUtf8(e.what());
    busy.reset();
    return readyNotify(NotifyBack::fail(QStringLiteral("save_error")));
  }
  const NotifyBack stored = NotifyBack::ok(QStringLiteral("save_success"), QVariant::fromValue(saved));
  if (!isOnline) {
    busy.reset();
    return readyNotify(stored);
  }
  // The unit is stored: whatever the upload gives, the save succeeded.
  return apiGo(saved).then(this, [busy, stored](const NotifyBack&) mutable {
    busy.reset();
    return stored;
  });
}

NotifyFuture UnitAddViewModel::apiGo(const UnitModel& unit) {
  if (!unit.id) return readyNotify(NotifyBack::fail(QStringLiteral("error"), QStringLiteral("unit not saved")));
  const qint64 localId = *unit.id;
  // The call object is its own owner, so the row is marked even when the form has gone.
  auto* api = new ApiGoUnitViewModel();
  return api->apiGoStore(unit.toApiMap()).then(api, [api, localId](const NotifyBack& result) {
    api->deleteLater();
    if (!result.status) return NotifyBack::fail(result.message, result.catchError, result.data);
    const QVariantMap data = result.data.toMap();
    const auto idBackend = RecordCalls::wholeNumber(data.value(QStringLiteral("id")));
    if (!idBackend) {
      qWarning().noquote() << "❌ unit upload: answer without a usable data.id";
      return NotifyBack::fail(QStringLiteral("error"), QStringLiteral("answer without data.id"));
    }
    try {
      UnitModel::updateBackEndId(localId, *idBackend, data.value(QStringLiteral("updated_at")));
    } catch (const std::exception& e) {
      qWarning().noquote() << "❌ unit upload: " + QString::fromUtf8(e.what());
      return NotifyBack::fail(QStringLiteral("error"), QString::fromUtf8(e.what()));
    }
    return NotifyBack::ok(QStringLiteral("update"));
  });
}
