#include "modules/pos/bills/viewmodels/import_auto_view_model.h"

#include <QDebug>

#include "config/install_settings.h"
#include "config/json.h"
#include "modules/pos/bills/viewmodels/xml_import_view_model.h"
#include "modules/pos/pos/viewmodels/tool_window_view_model.h"

namespace {

// The run's import of the download folder, on its worker: one transaction per invoice.
NotifyBack importDownload(const QString& folder, const QString& taxCode, const TaxToolRunner::ImportReport& report,
                          const TaxToolRunner::ImportProgress& progress) {
  XmlImportViewModel importer(taxCode);
  return importer.printDownloadedJson(folder, report, progress);
}

}  // namespace

ImportAutoViewModel::ImportAutoViewModel(QObject* parent) : ViewModel(parent) {}

ImportAutoViewModel::~ImportAutoViewModel() {
  if (hasProcess()) runner_->closeGracefully();
}

bool ImportAutoViewModel::hasProcess() const { return runner_ && runner_->isRecorded(); }

TaxToolRunner* ImportAutoViewModel::runner() const { return runner_.data(); }

void ImportAutoViewModel::initPythonProcess() {
  if (hasProcess()) {
    qDebug().noquote() << "⚠️ Process đã tồn tại, không khởi tạo lại.";
    return;
  }
  isLoading = true;
  safeNotify();
  QString program;
  try {
    program = ToolWindowViewModel().pathToExeFolderAssets();
  } catch (const HelperCopyError& e) {
    return startFailed(e.text());
  }
  post(false, QStringLiteral("Bắt đầu truy cập trang thuế "));
  captchaSvg.reset();
  const auto appKey = InstallSettings::value(InstallSettings::kHelperAppKey);
  if (!appKey) return startFailed(InstallSettings::missingMessage(InstallSettings::kHelperAppKey));
  runner_ = new TaxToolRunner(this, this, importDownload);
  runner_->start(program, *appKey);
}

void ImportAutoViewModel::startFailed(const QString& reason) {
  // The reason is posted: without it the screen would wait for a helper that never comes.
  isLoading = false;
  safeNotify();
  Q_EMIT message(NotifyBack::fail(QStringLiteral("Không khởi động được trình lấy dữ liệu"), reason));
}

void ImportAutoViewModel::setImportProgress(int done, int total, bool running) {
  importing = running;
  importDone = done;
  importTotal = total;
  safeNotify();
}

void ImportAutoViewModel::login(const QString& username, const QString& password, const QString& captcha) {
  if (!readyForLogin) {
    post(false, QStringLiteral("Hệ thống đang khởi tạo, vui lòng chờ..."));
    isLoading = false;
    safeNotify();
    return;
  }
  isLoading = true;
  safeNotify();
  post(true, QStringLiteral("Gửi đến trang thuế"));
  if (hasProcess()) {
    runner_->rememberLogin(username, password, rememberMe, autoLogin);
    // Made by the JSON library, so a quote or a line break in a field stays inside it.
    const Json line{{"username", username.toStdString()},
                    {"password", password.toStdString()},
                    {"captcha", captcha.toStdString()}};
    runner_->writeLine(JsonUtil::dump(line).toUtf8());
    return;
  }
  post(false, QStringLiteral("Tiến trình đã kết thúc, vui lòng khởi động lại"));
  safeNotify();
}

void ImportAutoViewModel::refreshCaptcha() {
  if (!hasProcess()) return;
  runner_->writeLine(JsonUtil::dump(Json{{"username", ""}, {"password", ""}, {"captcha", ""}}).toUtf8());
}

void ImportAutoViewModel::closePython() {
  if (hasProcess()) runner_->closeGracefully();
}

void ImportAutoViewModel::togglePasswordVisibility() {
  obscurePassword = !obscurePassword;
  safeNotify();
}

void ImportAutoViewModel::toggleRememberMe(bool value) {
  rememberMe = value;
  safeNotify();
}

void ImportAutoViewModel::toggleAutoLogin(bool value) {
  autoLogin = value;
  safeNotify();
}

void ImportAutoViewModel::dispose() {
  // The route goes with its screen: the helper gets the close button's grace to read
  // "__EXIT__" (the run outlives this view model and kills it when the grace ends).
  if (hasProcess()) runner_->closeGracefully();
  ViewModel::dispose();
}
