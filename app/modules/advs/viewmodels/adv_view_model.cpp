/*
 * Runs the weekly advertisement refresh. isDue compares the newest stored update time with the
 * clock to decide whether to download. ApiGoViewModel then fetches the list, AdvModel::saveAll
 * stores it with pictures saved by the gallery thumbnail code, and a success notifies listeners.
 * Every failure is only printed to the debug console, and the returned future finishes either way.
 */
#include "modules/advs/viewmodels/adv_view_model.h"

#include <QDebug>

#include "config/async.h"
#include "config/database_helper.h"
#include "modules/advs/viewmodels/api_go_view_model.h"
#include "modules/galleries/viewmodels/create_thumbnail_viewmodel.h"

QVariantMap& AdvViewModel::advCache() {
  // A function-local static, so every view model shares one map, created on first use.
  static QVariantMap cache;
  return cache;
}

bool AdvViewModel::isDue(const QDateTime& last, const QDateTime& now) {
  if (!last.isValid()) return true;
  // Full 24-hour days, cut towards zero: a time in the future waits 7 days past it.
  return last.msecsTo(now) / (24LL * 3600 * 1000) >= 7;
}

QFuture<void> AdvViewModel::checkAndUpdateAdvs() {
  auto report = [](const QString& error) { qDebug().noquote() << QStringLiteral("❌ Lỗi checkAndUpdateAdvs: ") + error; };
  QDateTime last;
  try {
    last = AdvModel::getLastUpdated();
  } catch (const DatabaseError& e) {
    report(e.text());
    // Mapping a ready null text to void gives an already finished QFuture<void>.
    return readyFuture(QString()).then([](const QString&) {});
  }
  if (!isDue(last, clock())) return readyFuture(QString()).then([](const QString&) {});

  auto* api = new advs::ApiGoViewModel(this);
  return api->syncFromApi()
      .then(this,
            [api](const QVariantMap& result) {
              // The helper is freed later, once its download has answered.
              api->deleteLater();
              const QVariant data = result.value(QStringLiteral("data"));
              // A failed download has no list: that is the error to report.
              if (data.typeId() != QMetaType::QVariantList)
                return readyFuture(QStringLiteral("no advertisement list (%1)").arg(result.value(QStringLiteral("message")).toString()));
              // Both branches return QFuture<QString>, and unwrap flattens the nested future into
              // the saveAll result.
              return AdvModel::saveAll(data.toList(), &galleries::CreateThumbnailViewmodel::saveImageAdv);
            })
      .unwrap()
      .then(this, [this, report](const QString& error) {
        // A null text means success; any other text, including the missing-list message, is only
        // reported.
        if (!error.isNull()) return report(error);
        safeNotify();
      });
}

QList<QVariantMap> AdvViewModel::cacheGetAdvsByModel() const {
  QList<QVariantMap> entries;
  for (const QVariant& value : advCache()) {
    const QVariantMap entry = value.toMap();
    if (entry.value(QStringLiteral("object_model")).toString() == QLatin1String("Category") &&
        entry.value(QStringLiteral("type")).toString() == QLatin1String("advs"))
      entries.append(entry);
  }
  return entries;
}
