/*
 * Decides whether the weekly download of the category tree is due from a time kept in the
 * preferences, and runs it through a loader made for this one call. On success it stores the time
 * taken before the download and notifies listeners. A stored time that does not parse, or one that
 * is less than 7 whole days old, ends the call at once with a ready failure.
 */
#include "modules/categories/viewmodels/category_view_model.h"

#include "config/format_helpers.h"
#include "config/preferences.h"
#include "modules/categories/viewmodels/api_load_view_model.h"

namespace categories {

// Example: last at 10:00 on one day and now at 09:59 seven days later gives 6 days 23:59, cut to
// 6, so not due; at 10:00 it is 7, so due.
bool CategoryViewModel::isDue(const QDateTime& last, const QDateTime& now) {
  // Whole days of the difference, cut towards zero: a time in the future is due only
  // 7 days after it has passed.
  return last.msecsTo(now) / (24LL * 3600 * 1000) > 6;
}

NotifyFuture CategoryViewModel::checkUpdate() {
  const QDateTime now = clock();
  const QString stored = Preferences::instance().text(QLatin1String(kLastUpdateKey));
  if (!stored.isEmpty()) {
    const QDateTime last = parseDateTime(stored);
    // The unreadable value is left in the preferences, so each later call gives this same failure
    // until the key is written again.
    if (!last.isValid()) return readyNotify(NotifyBack::fail(QStringLiteral("update_category_forum_error")));
    if (!isDue(last, now)) return readyNotify(NotifyBack::fail(QStringLiteral("connect_serve_error")));
  }
  // The loader is parented to this view model and released with deleteLater in the continuation,
  // once its result has been read.
  auto* loader = new ApiLoadViewModel(this);
  return loader->updateCategoryByApi().then(this, [this, loader, now](const NotifyBack& result) {
    loader->deleteLater();
    if (!result.status) return NotifyBack::fail(QStringLiteral("connect_serve_error"));
    // The key is written only on a successful download, so a failed one is tried again at the next
    // opening.
    Preferences::instance().setValue(QLatin1String(kLastUpdateKey), now.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")));
    safeNotify();
    return NotifyBack::ok(QStringLiteral("update_category_forum_success"));
  });
}

}  // namespace categories
