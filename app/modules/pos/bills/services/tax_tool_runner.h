#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringDecoder>
#include <functional>

#include "config/notify_back.h"

class QProcess;
class QTimer;

// What a run tells the one who started it (the portal's view model): the state its
// screen shows and the messages of the run. Called on the UI thread.
class TaxToolRunClient {
 public:
  // The helper could not be started; the run ends.
  virtual void startFailed(const QString& reason) = 0;
  // The helper waits for the portal login (or no longer does).
  virtual void setReadyForLogin(bool ready) = 0;
  // The captcha the helper sent: base64 text of an SVG document.
  virtual void setCaptcha(const QString& svg) = 0;
  virtual void setLoading(bool loading) = 0;
  // The import of the download: invoices read so far of those listed, while it runs.
  // Shown at once (unlike the setters above).
  virtual void setImportProgress(int done, int total, bool running) = 0;
  // One progress line or result of the run.
  virtual void report(const NotifyBack& result) = 0;
  // What the setters above changed is to be shown.
  virtual void changed() = 0;

 protected:
  ~TaxToolRunClient() = default;
};

// One run of the tax helper program. Parented to the application, it owns the process,
// the output buffer and the download folder, so that the end of the process and the
// import of what it downloaded run to their end also after the portal screen and its
// view model are gone; it deletes itself after that. The client hears the run only
// while its object is alive.
class TaxToolRunner : public QObject {
  Q_OBJECT

 public:
  // Hears every invoice of the download that failed.
  using ImportReport = std::function<void(const NotifyBack&)>;
  // Hears the count of invoices read so far and of those the download lists.
  using ImportProgress = std::function<void(int done, int total)>;
  // Imports the download folder for the shop of `taxCode` and gives the result. It runs
  // on a worker thread with a connection of its own (DatabaseWriter), possibly after the
  // client is gone, so it must hold nothing of the client.
  using FolderImport = std::function<NotifyBack(const QString& folder, const QString& taxCode,
                                                const ImportReport& report, const ImportProgress& progress)>;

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

  // `client` is told of the run while `clientObject` (the QObject it is) lives;
  // `importFolder` imports what the helper downloaded once it has ended.
  TaxToolRunner(TaxToolRunClient* client, QObject* clientObject, FolderImport importFolder);

  // Starts `program` with "appkey" and the key, without a shell, and returns at once: the
  // process is recorded from here on. A program that cannot be started is told to the
  // client (TaxToolRunClient::startFailed) and the run deletes itself.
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
  // The client while its object lives, else null.
  TaxToolRunClient* client() const { return clientObject_ ? client_ : nullptr; }
  void post(bool status, const QString& message);
  void notify();
  void storeRememberedLogin();
  // The process is no longer recorded: both flags cleared, `message` posted.
  void forget(const QString& message);

  TaxToolRunClient* client_;
  QPointer<QObject> clientObject_;
  FolderImport importFolder_;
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
