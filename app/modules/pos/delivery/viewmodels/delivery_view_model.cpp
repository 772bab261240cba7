/*
 * Runs the carrier list's load, search and delete, and the form's save, through DeliveryModel. The
 * list keeps every loaded carrier and narrows them only when shown() is called. Failures become
 * debug output or NotifyBack messages.
 */
#include "modules/pos/delivery/viewmodels/delivery_view_model.h"

#include <QDebug>
#include <exception>

#include "config/app_setting_helper.h"

void DeliveryViewModel::loadDatas() {
  // Keyword and page are reset and a notification is sent before the query. This lets
  // IndexScreen::rebuild empty the search field before the new rows arrive.
  keyword.clear();
  page = 1;
  safeNotify();
  try {
    deliveries = DeliveryModel::getPage();
  } catch (const std::exception& e) {
    qDebug().noquote() << "❌ loadDatas error: " + QString::fromUtf8(e.what());
  }
  safeNotify();
}

void DeliveryViewModel::setKeyword(const QString& text) {
  keyword = text;
  safeNotify();
}

QList<DeliveryModel> DeliveryViewModel::shown() const {
  const QString folded = AppSettingHelper::createSearchSlug(keyword);
  // A blank keyword folds to an empty slug, so every loaded carrier is returned. Otherwise both
  // sides go through the same createSearchSlug, and a name matches when its slug contains the
  // keyword's slug.
  if (folded.isEmpty()) return deliveries;
  QList<DeliveryModel> rows;
  for (const DeliveryModel& carrier : deliveries)
    if (AppSettingHelper::createSearchSlug(carrier.name).contains(folded)) rows << carrier;
  return rows;
}

NotifyBack DeliveryViewModel::deleteMultiple(const QList<qint64>& ids) {
  if (ids.isEmpty()) return NotifyBack::fail(QStringLiteral("select_items_to_delete"));
  try {
    // The count of deleted rows is dropped, so a delete that removes no row still reports success.
    DeliveryModel::deleteMultipleByIds(ids);
    return NotifyBack::ok(QStringLiteral("delete_success"));
  } catch (const std::exception& e) {
    return NotifyBack::fail(QStringLiteral("delete_error"), QString::fromUtf8(e.what()));
  }
}

NotifyBack AddDeliveryViewModel::saveData(DeliveryModel carrier) {
  BusyGuard busy(this);
  try {
    DeliveryModel::save(carrier);
    return NotifyBack::ok(QStringLiteral("save_success"), QVariant::fromValue(carrier));
  } catch (const std::exception& e) {
    // The error names no credential: it is safe for the console.
    qDebug().noquote() << "❌ save carrier error: " + QString::fromUtf8(e.what());
    // The exception text is only logged; the NotifyBack carries just the key.
    return NotifyBack::fail(QStringLiteral("save_error"));
  }
}
