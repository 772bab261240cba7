#pragma once

#include "config/async.h"
#include "config/json.h"
#include "config/view_model.h"

namespace comments {

// Posts one comment to the community server with the community token.
class ApiGoComment : public ViewModel {
  Q_OBJECT
 public:
  using ViewModel::ViewModel;

  // POST "/api/comment/store" with the JSON body, JSON headers and the bearer. Status
  // 200: (true, the answer's "messages", its "data" as a map). A token step's failure
  // gives its message (a failed login after "login_error"); any other status or an
  // answer that cannot be read gives (false, "api_backend_error").
  NotifyFuture apiSave(const Json& body);
  NotifyFuture _getValidAccessToken();
};

}  // namespace comments
