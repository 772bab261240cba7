#include "modules/pos/pos/viewmodels/api_load_view_model.h"

#include <QDateTime>

#include "modules/users/controllers/login_pos_controller.h"

namespace {

// "expires_at" as an ISO date and time, or as seconds since the epoch.
QDateTime expiryOf(const Json& record) {
  if (!record.is_object() || !record.contains("expires_at")) return {};
  const Json& value = record["expires_at"];
  if (value.is_number()) return QDateTime::fromSecsSinceEpoch(value.get<qint64>());
  if (value.is_string()) return QDateTime::fromString(QString::fromStdString(value.get<std::string>()), Qt::ISODate);
  return {};
}

}  // namespace

void pos::ApiLoadViewModel::checkLogin() {
  isChecking = true;
  safeNotify();
  bool loggedIn = false;
  try {
    if (const auto token = LoginPosController().getToken()) {
      const QDateTime expiry = expiryOf(*token);
      loggedIn = expiry.isValid() && QDateTime::currentDateTime().secsTo(expiry) >= 1;
    }
  } catch (const std::exception&) {
    loggedIn = false;  // an unreadable record is no login
  }
  isLoggedIn = loggedIn;
  isChecking = false;
  safeNotify();
}
