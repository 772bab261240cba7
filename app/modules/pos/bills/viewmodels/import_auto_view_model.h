#pragma once

#include <QPointer>
#include <QString>
#include <optional>

#include "config/notify_back.h"
#include "config/view_model.h"
#include "modules/pos/bills/services/tax_tool_runner.h"

// The portal import of "/pos-bill-login": starts the tax helper program, sends it the
// portal login and the captcha answers, and reports progress on `message`. One helper
// per view model; the run itself (TaxToolRunner) outlives the view model, so an announced
// download is imported when the helper ends, whenever that is.
class ImportAutoViewModel : public ViewModel, private TaxToolRunClient {
  Q_OBJECT

 public:
  explicit ImportAutoViewModel(QObject* parent = nullptr);
  ~ImportAutoViewModel() override;

  bool isLoading = false;
  bool autoLogin = false;
  bool obscurePassword = true;
  std::optional<QString> captchaSvg;  // base64 text of an SVG document
  bool rememberMe = false;
  bool readyForLogin = false;
  // The import of the download folder, which runs on a worker after the helper's end:
  // invoices read so far of those listed (0 of 0 until the list is read).
  bool importing = false;
  int importDone = 0;
  int importTotal = 0;

  void initPythonProcess();
  void login(const QString& username, const QString& password, const QString& captcha);
  void refreshCaptcha();
  // "__EXIT__", up to 5 s, then the kill signal; never blocks. The run outlives the
  // screen and its view model, so closing the screen gives the helper the same grace.
  void closePython();
  void togglePasswordVisibility();
  void toggleRememberMe(bool value = false);
  void toggleAutoLogin(bool value = false);

  // Ends a helper that is still recorded as closePython does; the run's import goes on.
  void dispose() override;

  // The recorded process, if any (none after a finishing marker or the end).
  bool hasProcess() const;
  TaxToolRunner* runner() const;

 Q_SIGNALS:
  // The message stream: progress and results for the screen.
  void message(const NotifyBack& result);

 private:
  void post(bool status, const QString& text) { Q_EMIT message(NotifyBack{status, text, {}, {}}); }

  // What the run tells this view model.
  // The helper could not be started: not busy any more, the reason posted.
  void startFailed(const QString& reason) override;
  void setReadyForLogin(bool ready) override { readyForLogin = ready; }
  void setCaptcha(const QString& svg) override { captchaSvg = svg; }
  void setLoading(bool loading) override { isLoading = loading; }
  void setImportProgress(int done, int total, bool running) override;
  void report(const NotifyBack& result) override { Q_EMIT message(result); }
  void changed() override { safeNotify(); }

  QPointer<TaxToolRunner> runner_;
};
