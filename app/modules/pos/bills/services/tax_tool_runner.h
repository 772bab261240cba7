#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringDecoder>

#include "config/notify_back.h"

class ImportAutoViewModel;
class QProcess;
class QTimer;

// One run of the tax helper program. Parented to the application, it owns the process,
// the output buffer and the download folder, so that the end of the process and the
// import of what it downloaded run to their end also after the portal screen and its
// view model are gone; it deletes itself after that. The view model hears the run only
// while it is alive.
class TaxToolRunner : public QObject {
  Q_OBJECT

 public:
  // The markers of the helper's standard output.
  static constexpr auto kAppDir = "APP_DIR=";
  static constexpr auto kReady = "PYTHON_READY_FOR_LOGIN";
  static constexpr auto kCaptchaStart = "CAPTCHA_START";
  static constexpr auto kCaptchaEnd = "CAPTCHA_END";
  static constexpr auto kLoginFailed = "LOGIN_FAILED";
  static constexpr auto kLoginSuccess = "LOGIN_SUCCESS";
  static constexpr auto kSearchClicked = "SEARCH_CLICKED";
  static constexpr auto kNoMorePage = "NO_MORE_PAGE";
  static constexpr auto kCompleted = "COMPLETED";
  static constexpr auto kClosed = "PYTHON_CLOSED";
  // The grace the helper gets after "__EXIT__" (the close button, the screen closing).
  static constexpr int kExitGraceMs = 5000;

  explicit TaxToolRunner(ImportAutoViewModel* viewModel);

  // Starts `program` with "appkey" and the key, without a shell, and returns at once: the
  // process is recorded from here on. A program that cannot be started is told to the
  // view model (ImportAutoViewModel::startFailed) and the run deletes itself.
  void start(const QString& program, const QString& appKey);
  // The process is recorded: starting or started, and not yet finished or forgotten
  // after a finishing marker.
  bool isRecorded() const { return recorded_; }
  // Writes one line to the helper's standard input; false when it could not be written.
  bool writeLine(const QByteArray& line);
  // The login last sent, kept for the remembered login after "LOGIN_SUCCESS".
  void rememberLogin(const QString& username, const QString& password, bool remember, bool autoLogin);

  // "__EXIT__", then up to kExitGraceMs for the helper to end, then the kill signal.
  void closeGracefully();
  // The kill signal (the grace has ended).
  void kill();

  // The download folder the helper announced ("" until then).
  QString appDir() const { return appDir_; }
  bool running() const;

 Q_SIGNALS:
  // The import of the download folder has ended (also when there was nothing to import).
  void done();

 private:
  void onOutput();
  void handle(const QString& piece);
  void onFinished();
  void onError();
  // The download folder, imported on a worker connection; `done` and deletion follow.
  void importDownload();
  void finish();
  void takeCaptcha();
  void post(bool status, const QString& message);
  void notify();
  void storeRememberedLogin();
  // The process is no longer recorded: both flags cleared, `message` posted.
  void forget(const QString& message);

  QPointer<ImportAutoViewModel> vm_;
  QProcess* process_ = nullptr;
  QTimer* grace_ = nullptr;
  QStringDecoder decoder_{QStringDecoder::Utf8};
  QString buffer_;
  QString appDir_;
  bool recorded_ = false;
  bool finished_ = false;
  struct Login {
    QString username, password;
    bool remember = false, autoLogin = false, pending = false;
  } login_;
};
