#include "modules/pos/pos/viewmodels/api_load_view_model.h"

#include <QDebug>
#include <QPointer>

#include "config/clock.h"
#include "config/pos_api.h"
#include "config/token_view.h"
#include "modules/pos/pos/services/pos_download.h"
#include "modules/pos/pos/viewmodels/backup_viewmodel.h"
#include "modules/users/controllers/login_pos_controller.h"

namespace pos {

namespace {
const QString kNotLoggedIn = QStringLiteral("user_not_login");
const QString kSynchronised = QStringLiteral("data_synchronization");

qint64 g_downloadAnswerLimit = Network::kLargeAnswerLimit;

// What a finished download stored, as its result's data.
QVariantMap countsData(const PosDownload::Counts& counts) {
  if (counts.skipped > 0) qDebug().noquote() << "⚠️ full download: records left out:" << counts.skipped;
  return {{QStringLiteral("stored"), counts.stored}, {QStringLiteral("skipped"), counts.skipped}};
}
}  // namespace

void ApiLoadViewModel::setDownloadAnswerLimit(qint64 bytes) {
  g_downloadAnswerLimit = bytes > 0 ? bytes : Network::kLargeAnswerLimit;
}

void ApiLoadViewModel::setUploading(bool uploading) {
  isUploading = uploading;
  safeNotify();
}

void ApiLoadViewModel::checkLogin() {
  isChecking = true;
  safeNotify();
  bool loggedIn = false;
  try {
    if (const auto token = LoginPosController::getToken()) {
      const QVariantMap view = TokenView::of(*token, Clock::nowSecs());
      const QVariant expired = view.value(QStringLiteral("isExpired"));
      loggedIn = expired.isValid() && !expired.toBool();
    }
  } catch (const std::exception&) {
    loggedIn = false;  // an unreadable record is no login
  }
  if (isDisposed()) return;
  isLoggedIn = loggedIn;
  isChecking = false;
  safeNotify();
}

NotifyFuture ApiLoadViewModel::ApiPosLogin() {
  errorMessage.clear();
  setLoading(true);
  std::optional<Json> token;
  try {
    token = LoginPosController::getToken();
  } catch (const std::exception& e) {
    const QString error = QString::fromUtf8(e.what());
    errorMessage = QStringLiteral("❌ Lỗi: ") + error;
    setLoading(false);
    return readyNotify(NotifyBack::fail(QStringLiteral("error"), {}, error));
  }
  if (token) {
    isLoggedIn = true;
    setLoading(false);
    return readyNotify(NotifyBack::ok(QStringLiteral("login_pos_success")));
  }
  auto* login = new LoginPosController;
  login->setParent(this);
  return login->ApiGoLogin().then(this, [this, login](const NotifyBack& result) {
    login->deleteLater();
    if (result.status) isLoggedIn = true;
    setLoading(false);
    if (result.status) return NotifyBack::ok(QStringLiteral("login_pos_success"));
    return NotifyBack::fail(result.message);
  });
}

NotifyFuture ApiLoadViewModel::ApiSys() {
  errorMessage.clear();
  setLoading(true);
  // A shop's whole data is far larger than an ordinary answer, yet still bounded; and
  // only the configured server's answer is the shop's data.
  PosApi::Options options;
  options.maxAnswerBytes = g_downloadAnswerLimit;
  options.homeAnswerOnly = true;
  return PosApi::get(QStringLiteral("/api/pos"), options).then(this, [this](const PosReply& reply) {
    NotifyBack result;
    switch (reply.outcome) {
      case PosReply::Outcome::NoToken:
        result = NotifyBack::fail(kNotLoggedIn);
        break;
      case PosReply::Outcome::Answered:
        if (reply.status != 200) {
          errorMessage = QStringLiteral("❌ Lỗi API: %1").arg(reply.status);
          result = NotifyBack::fail(QStringLiteral("error"), {}, reply.status);
          break;
        }
        try {
          const Json answer = reply.json();
          if (answer.is_discarded()) throw PosDownload::Error("Invalid answer: not JSON");
          const PosDownload::Counts counts = PosDownload::store(answer);
          result = NotifyBack::ok(kSynchronised, countsData(counts));
        } catch (const std::exception& e) {
          const QString error = QString::fromUtf8(e.what());
          errorMessage = QStringLiteral("❌ Lỗi: ") + error;
          result = NotifyBack::fail(error, {}, error);
        }
        break;
      default: {
        const QString error = reply.error.isEmpty() ? QStringLiteral("request failed") : reply.error;
        errorMessage = QStringLiteral("❌ Lỗi: ") + error;
        result = NotifyBack::fail(error, {}, error);
      }
    }
    setLoading(false);
    return result;
  });
}

NotifyFuture ApiLoadViewModel::uploadToServe() {
  errorMessage.clear();
  setUploading(true);
  auto failWith = [this](const QString& error) {
    errorMessage = QStringLiteral("❌ Lỗi: ") + error;
    setUploading(false);
    return NotifyBack::fail(QStringLiteral("error"), {}, error);
  };
  try {
    if (!LoginPosController::getToken()) {
      setUploading(false);
      return readyNotify(NotifyBack::fail(kNotLoggedIn));
    }
  } catch (const std::exception& e) {
    return readyNotify(failWith(QString::fromUtf8(e.what())));
  }
  return BackupViewmodel::prepareInternalFile()
      .then(this,
            [this, failWith](const std::optional<QString>& file) -> NotifyFuture {
              if (!file) return readyNotify(failWith(QStringLiteral("backup document not built")));
              return PosApi::postFile(QStringLiteral("/api/pos/import"), *file)
                  .then(this, [this, failWith](const PosReply& reply) {
                    if (reply.outcome == PosReply::Outcome::NoToken) {
                      setUploading(false);
                      return NotifyBack::fail(kNotLoggedIn);
                    }
                    if (!reply.answered())
                      return failWith(reply.error.isEmpty() ? QStringLiteral("request failed") : reply.error);
                    setUploading(false);
                    if (reply.status == 200) return NotifyBack::ok(kSynchronised);
                    return NotifyBack::fail(QStringLiteral("error"), {}, reply.status);
                  });
            })
      .unwrap();
}

}  // namespace pos
