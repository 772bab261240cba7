#pragma once

#include <QStringList>
#include <QVariant>

#include "config/view_model.h"

namespace posts {

// The post page's own reading of a post's picture list.
class PostViewModel : public ViewModel {
  Q_OBJECT
 public:
  using ViewModel::ViewModel;

  // Lenient, for the forms the server has used for a post's "list_image_id": a list
  // gives the text of each element; a text holding a JSON list the same; a text holding
  // another JSON value is split at "," (parts trimmed); a text that is not JSON is one id
  // as it stands. Null, an empty text or anything else gives an empty list.
  static QStringList parseImageList(const QVariant& value);
};

// A view model of the post page's route that nothing reads.
class ApiLoadViewModel : public ViewModel {
  Q_OBJECT
 public:
  using ViewModel::ViewModel;
};

}  // namespace posts
