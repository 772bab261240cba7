#pragma once

#include <QVariantMap>
#include <optional>

#include "config/view_model.h"

// The account view model. The till creates one of its own only to learn who sells.
class AuthViewModel : public ViewModel {
  Q_OBJECT
 public:
  using ViewModel::ViewModel;

  static constexpr const char* kProfileKey = "profile";

  // The stored account profile (secure-store key "profile") as a map; none when nothing
  // is stored or the text is not a JSON object.
  std::optional<QVariantMap> getUser() const;
};
