/*
 * Drives the POS back-end login, the full download and the full upload. ApiSys creates a
 * DownloadRun that owns a promise. The run sends GET /api/pos, parses the body in the thread pool
 * and hands the JSON to PosDownload::storeOffThread. It passes progress counts to the view model
 * through a QPointer, then fulfils the promise and deletes itself. A static pointer to the live
 * run is shared by every view model, so only one download runs at a time. Login and upload chain
 * their futures back onto this object's thread and reset the loading or uploading flag when they
 * end.
 */
#include "modules/pos/pos/viewmodels/api_load_view_model.h"
#include "config/async.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPointer>
#include <memory>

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

// Lives at file scope, so a limit set through setDownloadAnswerLimit applies to every later run.
qint64 g_downloadAnswerLimit = Network::kLargeAnswerLimit;

// One full download, from the request to the last stored record. Parented to the
// application, so it finishes (and frees the download for the next start) also when the
// screen that started it has gone; it tells its view model while that is alive.
class DownloadRun : public QObject {
 public:
  // Its parent is the application instance, so the run outlives the view model. vm_ is a QPointer,
  // so a destroyed view model reads as null instead of dangling. Construction starts the promise
  // and registers this as the running download.
  explicit DownloadRun(ApiLoadViewModel* viewModel) : QObject(QCoreApplication::instance()), vm_(viewModel) {
    promise_.start();
    s_running = this;
  }
  ~DownloadRun() override {
    // Clears the slot only if it still points here. finish has already cleared it, and a newer run
    // may have taken it before this deferred deletion.
    if (s_running == this) s_running = nullptr;
  }
  static bool running() { return s_running != nullptr; }

  NotifyFuture start() {
    // The future is taken before the request is sent so the caller can chain on it; a result only
    // arrives through finish.
    NotifyFuture future = promise_.future();
    // A shop's whole data is far larger than an ordinary answer, yet still bounded; and
    // only the configured server's answer is the shop's data.
    PosApi::Options options;
    options.maxAnswerBytes = g_downloadAnswerLimit;
    options.homeAnswerOnly = true;
    // The continuation is tied to this run as its context object.
    PosApi::get(QStringLiteral("/api/pos"), options).then(this, [this](const PosReply& reply) { answered(reply); });
    return future;
  }

 private:
  void answered(const PosReply& reply) {
    switch (reply.outcome) {
      case PosReply::Outcome::NoToken: return finish(NotifyBack::fail(kNotLoggedIn));
      case PosReply::Outcome::Answered:
        // The status travels as data; ApiSys turns it into the "Lỗi API" message.
        if (reply.status != 200) return finish(NotifyBack::fail(QStringLiteral("error"), {}, reply.status));
        break;
      // Any other outcome goes through fail with the reply's error text, or a default when that is
      // empty.
      default: return fail(reply.error.isEmpty() ? QStringLiteral("request failed") : reply.error);
    }
    // Reading a large answer is pure work on bytes: it runs on a worker; so does the
    // storing, which tells its progress back here. This run lives until the storing's
    // future has finished, as its progress calls need.
    Async::runInPool([body = reply.body] { return std::make_shared<const Json>(JsonUtil::parse(body)); })
        .then(this, [this](const std::shared_ptr<const Json>& answer) {
          // A body that is not JSON fails before anything is stored.
          if (answer->is_discarded()) return fail(QStringLiteral("Invalid answer: not JSON"));
          PosDownload::storeOffThread(answer, this, [this](const PosDownload::Counts& counts) { report(counts); })
              .then(this, [this](const NotifyBack& stored) {
                // A successful store is rewrapped with the synchronisation message but keeps the
                // stored counts as data; a failed one passes through unchanged.
                finish(stored.status ? NotifyBack::ok(kSynchronised, stored.data) : stored);
              });
        });
  }

  void report(const PosDownload::Counts& counts) {
    // Progress that arrives after the view model is gone is dropped.
    if (!vm_) return;
    vm_->downloadDone = counts.done;
    vm_->downloadTotal = counts.total;
    vm_->safeNotify();
  }

  // The error text serves as both message and data.
  void fail(const QString& error) { finish(NotifyBack::fail(error, {}, error)); }

  void finish(const NotifyBack& result) {
    // The slot is freed before the promise finishes, so a continuation that starts a new download
    // is not refused. deleteLater defers the deletion until the current call has returned.
    s_running = nullptr;
    promise_.addResult(result);
    promise_.finish();
    deleteLater();
  }

  static inline DownloadRun* s_running = nullptr;
  QPointer<ApiLoadViewModel> vm_;
  QPromise<NotifyBack> promise_;
};

}  // namespace

void ApiLoadViewModel::setDownloadAnswerLimit(qint64 bytes) {
  // Zero or a negative value restores the default limit.
  g_downloadAnswerLimit = bytes > 0 ? bytes : Network::kLargeAnswerLimit;
}

void ApiLoadViewModel::setUploading(bool uploading) {
  isUploading = uploading;
  safeNotify();
}

void ApiLoadViewModel::checkLogin() {
  isChecking = true;
  safeNotify();
  // Logged in only when the token view holds a valid isExpired that is false. No token, a missing
  // key or an exception all count as not logged in.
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
  // After disposal the flags stay as they were, isChecking included, and nothing is notified.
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
  // Any stored token counts, expired or not, and no request is made.
  if (token) {
    isLoggedIn = true;
    setLoading(false);
    return readyNotify(NotifyBack::ok(QStringLiteral("login_pos_success")));
  }
  // Parented to this view model; deleteLater frees it once the login answer arrives.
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
  // One download at a time, whichever screen started it: two would store the same
  // records twice over.
  if (DownloadRun::running()) return readyNotify(NotifyBack::fail(QStringLiteral("download_in_progress")));
  errorMessage.clear();
  // Progress is reset before and after the run, so a screen never shows counts left from an
  // earlier download.
  downloadDone = downloadTotal = 0;
  setLoading(true);
  return (new DownloadRun(this))->start().then(this, [this](const NotifyBack& result) {
    // A missing token leaves errorMessage empty. A status failure reads the status back from data.
    if (!result.status && result.message != kNotLoggedIn)
      errorMessage = result.message == QStringLiteral("error") ? QStringLiteral("❌ Lỗi API: %1").arg(result.data.toInt())
                                                               : QStringLiteral("❌ Lỗi: ") + result.message;
    downloadDone = downloadTotal = 0;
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
    // The token is checked before the document is built, so nothing is built without a login; an
    // unreadable token record becomes an error.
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
              // The outer then yields a future of a future; unwrap at the end flattens it so the
              // caller gets the upload's own result.
              if (!file) return readyNotify(failWith(QStringLiteral("backup document not built")));
              return PosApi::postFile(QStringLiteral("/api/pos/import"), *file)
                  .then(this, [this, failWith](const PosReply& reply) {
                    if (reply.outcome == PosReply::Outcome::NoToken) {
                      setUploading(false);
                      return NotifyBack::fail(kNotLoggedIn);
                    }
                    // Without an answer the failure carries the reply's error text, or a default
                    // when that is empty.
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
