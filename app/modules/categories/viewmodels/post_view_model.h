#pragma once

#include <QList>
#include <QVariant>
#include <QVariantMap>

#include "config/view_model.h"

namespace categories {

// The cached posts of the shown category.
class PostViewModel : public ViewModel {
  Q_OBJECT
 public:
  using ViewModel::ViewModel;

  QList<QVariantMap> postList;

  // Reads the posts listed under a category's server id; an error keeps the list.
  void loadPosts(const QVariant& categoryIdBackend);
};

}  // namespace categories
