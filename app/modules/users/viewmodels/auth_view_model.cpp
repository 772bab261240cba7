#include "modules/users/viewmodels/auth_view_model.h"

#include "config/json.h"
#include "config/secure_store.h"

std::optional<QVariantMap> AuthViewModel::getUser() const {
  const std::optional<QString> text = SecureStore::instance().read(QString::fromLatin1(kProfileKey));
  if (!text) return std::nullopt;
  try {
    const Json profile = JsonUtil::parse(*text);
    if (!profile.is_object()) return std::nullopt;
    return JsonUtil::toVariant(profile).toMap();
  } catch (const std::exception&) {
    return std::nullopt;
  }
}
