#pragma once

#include <QList>
#include <QVariant>
#include <QVariantMap>

#include "config/async.h"
#include "config/view_model.h"

namespace categories {

// The cached posts of the shown category.
class PostViewModel : public ViewModel {
  Q_OBJECT
 public:
  using ViewModel::ViewModel;

  QList<QVariantMap> postList;

  // Reads the posts listed under a category's server id on a worker (a category may hold
  // thousands); an error keeps the list. A read started later wins over an earlier one
  // that answers after it. The future gives the read's result once the list is set.
  NotifyFuture loadPosts(const QVariant& categoryIdBackend);

 private:
  int serial_ = 0;
};

}  // namespace categories
