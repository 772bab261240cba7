#include "modules/users/controllers/login_pos_controller.h"

#include "config/secure_store.h"

std::optional<Json> LoginPosController::getToken() const {
  const auto stored = SecureStore::instance().read(QString::fromLatin1(kTokenKey));
  if (!stored) return std::nullopt;
  Json record = JsonUtil::parse(*stored);
  if (record.is_discarded() || !record.is_object()) throw TokenRecordError("The stored POS token is not valid JSON");
  return record;
}
