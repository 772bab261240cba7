/*
 * Reads a category's posts on a worker through DatabaseReader and copies them into postList on
 * this object's thread, with a serial number deciding which read may set the list.
 */
#include "modules/categories/viewmodels/post_view_model.h"

#include <QDebug>

#include "config/database_reader.h"
#include "modules/categories/models/post_queries.h"

namespace categories {

NotifyFuture PostViewModel::loadPosts(const QVariant& categoryIdBackend) {
  safeNotify();
  // Example: two calls get serials 1 and 2; if read 1 answers last, serial_ is already 2, so its
  // result is handed back without touching postList.
  const int serial = ++serial_;
  return DatabaseReader::run([categoryIdBackend](QSqlDatabase& db) {
           return QVariant::fromValue(getPosts(db, categoryIdBackend));
         })
      .then(this, [this, serial](const NotifyBack& read) {
        if (serial != serial_) return read;  // a newer read answers for the list
        if (read.status) {
          postList = read.data.value<QList<QVariantMap>>();
        } else {
          qDebug().noquote() << QStringLiteral("❌ Lỗi loadPosts: ") + read.message;
        }
        safeNotify();
        return read;
      });
}

}  // namespace categories
