#pragma once

#include <QFuture>
#include <optional>

#include "config/json.h"
#include "config/view_model.h"

// The captcha that registration needs. A new one is made for every fetch.
class CaptchaViewModel : public ViewModel {
  Q_OBJECT
 public:
  using ViewModel::ViewModel;

  // GET of the account server's "/api/captcha": the decoded answer {"img", "key"} on
  // status 200; nothing for another status, a body that is not a JSON object, a missing
  // server address or a failed connection.
  QFuture<std::optional<Json>> loadCaptcha();
};
