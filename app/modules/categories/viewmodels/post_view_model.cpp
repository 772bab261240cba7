#include "modules/categories/viewmodels/post_view_model.h"

#include <QDebug>

#include "config/database_helper.h"
#include "modules/categories/models/post_queries.h"

namespace categories {

void PostViewModel::loadPosts(const QVariant& categoryIdBackend) {
  safeNotify();
  try {
    postList = getPosts(categoryIdBackend);
  } catch (const DatabaseError& e) {
    qDebug().noquote() << QStringLiteral("❌ Lỗi loadPosts: ") + e.text();
  }
  safeNotify();
}

}  // namespace categories
