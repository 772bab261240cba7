#pragma once

#include <QList>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include "config/async.h"
#include "config/view_model.h"

namespace posts {

// The cached VIP sub-posts of the shown post, as view maps.
class PostVipViewModel : public ViewModel {
  Q_OBJECT
 public:
  using ViewModel::ViewModel;

  // {"id_backend", "name", "content", "image", "serve_url", "created_at" (each "" when
  // empty), "list_thumb_id", "list_image_id" (decoded lists), "user_name" ("Ẩn danh")}.
  QList<QVariantMap> vips;
  // "Lỗi load rows: " + the error of the last read; null when it succeeded.
  QString errorText;

  // Reads the sub-posts of a post's local id on a worker (a post may have thousands); an
  // error keeps `vips`. A read started later wins over an earlier one that answers after
  // it. The future gives the read's result once `vips` is set.
  NotifyFuture loadData(const QVariant& postId);

  // Strict, for the lists this program stored itself: a list of texts, or a text holding
  // a JSON list of texts; anything else (null, "", other JSON, non-text elements) gives
  // an empty list.
  static QStringList parseImageList(const QVariant& value);
  // The view map of one `postvips` row.
  static QVariantMap viewMap(const QVariantMap& row);

 private:
  int serial_ = 0;
};

}  // namespace posts
