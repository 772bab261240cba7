#pragma once

#include <QDateTime>
#include <functional>

#include "config/async.h"
#include "config/view_model.h"

namespace categories {

// The weekly automatic download of the category tree when the community opens.
class CategoryViewModel : public ViewModel {
  Q_OBJECT
 public:
  using ViewModel::ViewModel;

  static constexpr const char* kLastUpdateKey = "last_update_category_forum";

  // The clock; tests set their own.
  std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };

  // Downloads the tree (with a loader of its own) when the last successful download is
  // absent or at least 7 whole days old, and then stores the time taken before it.
  // (true, "update_category_forum_success"); (false, "connect_serve_error") when not due
  // or the download failed; (false, "update_category_forum_error") for a stored time that
  // does not parse.
  NotifyFuture checkUpdate();

  // Whether a download is due at `now` after one started at `last` (7 whole days).
  static bool isDue(const QDateTime& last, const QDateTime& now);
};

}  // namespace categories
