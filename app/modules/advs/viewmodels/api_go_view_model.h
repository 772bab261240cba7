#pragma once

#include <QFuture>
#include <QString>
#include <QVariantMap>

#include "config/view_model.h"

namespace advs {

// The download of the advertisement list from the community server.
class ApiGoViewModel : public ViewModel {
  Q_OBJECT
 public:
  using ViewModel::ViewModel;

  // The message of the last download; null when there is none.
  QString errorMessage;

  // GET "/api/advs?locale=<preference "locale">" without a token. Gives {"success",
  // "message"} and, when the server reports success, "data".
  QFuture<QVariantMap> syncFromApi();
};

}  // namespace advs
