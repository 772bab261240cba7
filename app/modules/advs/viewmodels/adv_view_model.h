#pragma once

#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QVariantMap>
#include <functional>

#include "config/view_model.h"
#include "modules/advs/models/adv_model.h"

// What the screens know of advertisements: the weekly refresh, the advertisements of a
// place, and the in-memory cache of the list screen.
class AdvViewModel : public ViewModel {
  Q_OBJECT
 public:
  using ViewModel::ViewModel;

  // Class-wide cache of advertisement maps; nothing writes it yet.
  static QVariantMap& advCache();

  // The clock of the age rule; tests set their own.
  std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };

  // Downloads and stores the advertisements unless the newest stored one is younger
  // than 7 full days. Errors only go to the debug console; nothing is stored then.
  QFuture<void> checkAndUpdateAdvs();
  // Whether a refresh is due at `now` after the newest update time `last` (invalid: none).
  static bool isDue(const QDateTime& last, const QDateTime& now);

  // The cache entries of the community index ("object_model" "Category", "type" "advs").
  QList<QVariantMap> cacheGetAdvsByModel() const;
  // Up to three advertisements of a place, newest first.
  QList<AdvModel> advsFor(const QString& place) const { return AdvModel::getAdvByModel(place); }
};
