#pragma once

#include <optional>
#include <stdexcept>

#include "config/json.h"

// A stored POS token record whose text is not JSON.
class TokenRecordError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The POS back-end login and its token. Create a fresh controller for each use.
class LoginPosController {
 public:
  static constexpr const char* kTokenKey = "token_pos";

  // The stored POS token record {"access_token", "refresh_token", "expires_at"}, or
  // nothing when none is stored. The expiry is not looked at: a stored token is sent as
  // it is. Throws TokenRecordError when the stored text is not a JSON object.
  std::optional<Json> getToken() const;
};
