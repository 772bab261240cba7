/*
 * Runs the tax helper as a child process, turns its standard output into client updates, and then
 * imports the folder it downloaded. start wires the process signals. onOutput decodes UTF-8 chunks
 * into buffer_, and handle scans that buffer for markers, drops each one it acts on and tells the
 * client. When the process ends, onFinished handles the last output and then either finishes or
 * hands appDir_ to importDownload on a DatabaseWriter worker, whose result ends the run with
 * done() and deleteLater. finished_ makes sure the run is ended only once, by whichever of onError
 * and onFinished comes first.
 */
#include "modules/pos/bills/services/tax_tool_runner.h"

#include <QCoreApplication>
#include <QDebug>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

#include "config/database_writer.h"
#include "config/secure_store.h"
#include "config/settings_cache.h"

// Parenting to the application rather than the client lets the run outlive the client's object.
// clientObject_ is a QPointer, so client() turns null once that object is destroyed.
TaxToolRunner::TaxToolRunner(TaxToolRunClient* client, QObject* clientObject, FolderImport importFolder)
    : QObject(QCoreApplication::instance()),
      client_(client),
      clientObject_(clientObject),
      importFolder_(std::move(importFolder)) {}

// Standard error goes to the null device, so only standard output is read. recorded_ is set before
// start() so that onError can clear it on a failed start.
void TaxToolRunner::start(const QString& program, const QString& appKey) {
  process_ = new QProcess(this);
  process_->setProgram(program);
  // An argument list, never a command line. The key is never logged.
  process_->setArguments({QStringLiteral("appkey"), appKey});
  process_->setStandardErrorFile(QProcess::nullDevice());
  connect(process_, &QProcess::readyReadStandardOutput, this, &TaxToolRunner::onOutput);
  connect(process_, &QProcess::finished, this, &TaxToolRunner::onFinished);
  connect(process_, &QProcess::errorOccurred, this, &TaxToolRunner::onError);
  recorded_ = true;
  buffer_.clear();
  // The start is heard through the process's signals: no wait holds the window.
  process_->start();
}

// deleteLater is used rather than delete because this runs inside a signal of the process the run
// owns.
void TaxToolRunner::onError() {
  // Only a start that failed ends the run here; a crash ends through `finished`.
  if (process_->error() != QProcess::FailedToStart || finished_) return;
  finished_ = true;
  recorded_ = false;
  if (auto* c = client()) c->startFailed(process_->errorString());
  deleteLater();
}

// Returns false before start and after the process has ended, so writeLine and closeGracefully
// then do nothing.
bool TaxToolRunner::running() const { return process_ && process_->state() != QProcess::NotRunning; }

// A partial write counts as a failure: a 10-byte line sends 11 bytes with its newline, and any
// other count returns false.
bool TaxToolRunner::writeLine(const QByteArray& line) {
  if (!running()) return false;
  const QByteArray bytes = line + '\n';
  return process_->write(bytes) == bytes.size();
}

// pending marks the login for storeRememberedLogin. A later call before LOGIN_SUCCESS replaces it.
void TaxToolRunner::rememberLogin(const QString& username, const QString& password, bool remember, bool autoLogin) {
  login_ = {username, password, remember, autoLogin, true};
}

// recorded_ is cleared at once, so the caller sees the run as over. If "__EXIT__" cannot be
// written, the process is killed at once. The one grace timer is created on the first call and
// restarted on later calls, and onFinished stops it.
void TaxToolRunner::closeGracefully() {
  recorded_ = false;
  if (!running()) return;
  if (!writeLine("__EXIT__")) return kill();
  if (!grace_) {
    grace_ = new QTimer(this);
    grace_->setSingleShot(true);
    connect(grace_, &QTimer::timeout, this, &TaxToolRunner::kill);
  }
  grace_->start(kExitGraceMs);
}

void TaxToolRunner::kill() {
  recorded_ = false;
  if (running()) process_->kill();
}

void TaxToolRunner::onOutput() {
  // The stateful decoder holds back a UTF-8 sequence that is split across reads, so a chunk can
  // decode to an empty piece, which is skipped.
  const QString piece = decoder_.decode(process_->readAllStandardOutput());
  if (!piece.isEmpty()) handle(piece);
}

void TaxToolRunner::post(bool status, const QString& message) {
  if (auto* c = client()) c->report(NotifyBack{status, message, {}, {}});
}

void TaxToolRunner::notify() {
  if (auto* c = client()) c->changed();
}

// It is called only when both markers are in the buffer. The text between them, with all
// whitespace removed, is the picture; if the end marker comes before the start marker, the picture
// is empty. Everything up to and including the end marker is dropped, so a later captcha is found
// fresh.
void TaxToolRunner::takeCaptcha() {
  const qsizetype start = buffer_.indexOf(QLatin1String(kCaptchaStart));
  const qsizetype end = buffer_.indexOf(QLatin1String(kCaptchaEnd));
  const qsizetype from = start + qsizetype(qstrlen(kCaptchaStart));
  QString picture = end > from ? buffer_.mid(from, end - from) : QString();
  static const QRegularExpression blanks(QStringLiteral("\\s+"));
  picture.remove(blanks);
  if (auto* c = client()) c->setCaptcha(picture);
  buffer_ = buffer_.mid(end + qsizetype(qstrlen(kCaptchaEnd)));
}

// Markers are tested in a fixed order on the whole buffer, and each is removed once acted on. A
// marker split across chunks is therefore acted on when its last piece arrives, and never twice.
// APP_DIR is read again from every line on each call, and the last matching line wins. Text
// without a marker stays in the buffer until a closing marker clears it.
void TaxToolRunner::handle(const QString& piece) {
  const auto has = [this](const char* marker) { return buffer_.contains(QLatin1String(marker)); };
  const auto drop = [this](const char* marker) { buffer_.remove(QLatin1String(marker)); };
  buffer_ += piece;
  // Every line of the buffer is looked at again, as a marker may have come in pieces.
  for (const QString& line : buffer_.split(QLatin1Char('\n'))) {
    if (line.startsWith(QLatin1String(kAppDir))) appDir_ = line.mid(qsizetype(qstrlen(kAppDir))).trimmed();
  }
  if (has(kReady)) {
    if (auto* c = client()) c->setReadyForLogin(true);
    notify();
    drop(kReady);
    post(false, QStringLiteral("Hãy nhập thông tin đăng nhập trang hóa đơn thuế và nhập mã xác nhận"));
  }
  if (has(kCaptchaStart) && has(kCaptchaEnd)) {
    takeCaptcha();
    if (auto* c = client()) c->setLoading(false);
    notify();
  }
  if (has(kLoginFailed)) {
    if (auto* c = client()) c->setLoading(true);
    if (has(kCaptchaStart) && has(kCaptchaEnd)) takeCaptcha();
    drop(kLoginFailed);
    post(false, QStringLiteral("Hãy đăng nhập lại!"));
    notify();
  }
  if (has(kLoginSuccess)) {
    if (auto* c = client()) c->setLoading(true);
    drop(kLoginSuccess);
    storeRememberedLogin();
    post(true, QStringLiteral("Đã đăng nhập, tiến hành tải"));
    notify();
  }
  if (has(kSearchClicked)) {
    drop(kSearchClicked);
    post(true, QStringLiteral("Bắt đầu tải"));
    notify();
  }
  if (has(kNoMorePage)) {
    drop(kNoMorePage);
    post(true, QStringLiteral("Không còn trang tiếp để tải"));
    notify();
  }
  if (has(kClosed) || has(kCompleted)) {
    buffer_.clear();
    // Forgotten, not stopped: the helper ends by itself and its end starts the import.
    forget(QStringLiteral("Hoàn tất tải dữ liệu"));
  }
}

// finished_ is left untouched, so onFinished still runs the import after a closing marker.
void TaxToolRunner::forget(const QString& message) {
  recorded_ = false;
  if (auto* c = client()) {
    c->setReadyForLogin(false);
    c->setLoading(false);
  }
  post(true, message);
  notify();
}

// pending is cleared first, so this runs once per rememberLogin. Without remember, any stored
// login is removed. The password is cleared from memory either way.
void TaxToolRunner::storeRememberedLogin() {
  if (!login_.pending) return;
  login_.pending = false;
  SecureStore& store = SecureStore::instance();
  if (login_.remember) {
    store.write(QStringLiteral("username_bill"), login_.username);
    store.write(QStringLiteral("password_bill"), login_.password);
    store.write(QStringLiteral("auto_login_bill"), login_.autoLogin ? QStringLiteral("1") : QStringLiteral("0"));
  } else {
    store.remove(QStringLiteral("username_bill"));
    store.remove(QStringLiteral("password_bill"));
    store.remove(QStringLiteral("auto_login_bill"));
  }
  login_.password.clear();
}

// finished_ stops a second end after onError. Without an announced folder the run ends at once;
// otherwise done() waits for the import.
void TaxToolRunner::onFinished() {
  if (finished_) return;
  finished_ = true;
  if (grace_) grace_->stop();
  // What the helper wrote last is handled before its end.
  const QString rest = decoder_.decode(process_->readAllStandardOutput());
  if (!rest.isEmpty()) handle(rest);
  forget(QStringLiteral("Tiến trình Python đã kết thúc"));
  if (appDir_.isEmpty()) return finish();
  post(true, QStringLiteral("Bắt đầu lưu dữ liệu..."));
  importDownload();
}

// The worker lambda copies importFolder_, the folder and the tax code. The callbacks reach the
// client only through client(), on the UI thread.
void TaxToolRunner::importDownload() {
  if (auto* c = client()) c->setImportProgress(0, 0, true);
  // The worker reports through queued calls on this run, which lives until the end.
  const auto onUiThread = [this](auto call) { QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection); };
  const ImportReport report = [this, onUiThread](const NotifyBack& failed) {
    onUiThread([this, failed] {
      if (auto* c = client()) c->report(failed);
    });
  };
  const ImportProgress progress = [this, onUiThread](int done, int total) {
    onUiThread([this, done, total] {
      if (auto* c = client()) c->setImportProgress(done, total, true);
    });
  };
  const QString folder = appDir_;
  // Read here: the settings cache belongs to the UI thread.
  const QString taxCode = getSettingSync(QStringLiteral("company_tax_code"));
  DatabaseWriter::run([importFolder = importFolder_, folder, taxCode, report, progress] {
    return importFolder(folder, taxCode, report, progress);
  }).then(this, [this](const NotifyBack& result) {
    if (auto* c = client()) {
      c->setImportProgress(0, 0, false);
      c->report(result);
    }
    finish();
  });
}

// done() is emitted before deleteLater, so receivers can still call appDir() in their slot.
void TaxToolRunner::finish() {
  Q_EMIT done();
  deleteLater();
}
