#include "modules/pos/pos/viewmodels/tool_window_view_model.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPromise>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTimer>

#include "config/app_paths.h"
#include "config/install_settings.h"

namespace {

int g_signingTimeLimitMs = ToolWindowViewModel::kSigningTimeLimitMs;

// Makes `copyPath` an exact, owner-executable copy of the asset. An identical copy is
// used as it is; a missing or different one (an updated program ships a new helper) is
// written in full before it replaces the old one, so a half-written helper never runs.
QString copyHelper(const QString& assetRelative, const QString& copyPath) {
  QFile asset(AppPaths::asset(assetRelative));
  if (!asset.open(QIODevice::ReadOnly))
    throw HelperCopyError(QStringLiteral("Không tìm thấy chương trình hỗ trợ: ") + asset.fileName());
  const QByteArray bytes = asset.readAll();
  if (asset.error() != QFileDevice::NoError)
    throw HelperCopyError(QStringLiteral("Không đọc được chương trình hỗ trợ: ") + asset.errorString());

  QFile existing(copyPath);
  if (existing.size() == bytes.size() && existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes)
    return copyPath;
  existing.close();

  // The helper's folder is private (0700) like the temporary folder around it.
  const QString folder = QFileInfo(copyPath).absolutePath();
  if (!QDir().mkpath(folder) || !AppPaths::makePrivate(folder))
    throw HelperCopyError(QStringLiteral("Không tạo được thư mục cho ") + copyPath);
  QSaveFile copy(copyPath);
  if (!copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size() || !copy.commit())
    throw HelperCopyError(QStringLiteral("Không ghi được ") + copyPath + QStringLiteral(": ") + copy.errorString());
  if (!QFile::setPermissions(copyPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
    throw HelperCopyError(QStringLiteral("Không đặt được quyền chạy cho ") + copyPath);
  return copyPath;
}

const QRegularExpression& lineBreak() {
  static const QRegularExpression re(QStringLiteral("\r?\n"));
  return re;
}

bool isBase64(const QString& text) {
  static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9+/]+={0,2}$"));
  return text.size() % 4 == 0 && re.match(text).hasMatch();
}

}  // namespace

// One run of the signing helper: owns the process and the promise of its result. A
// child of the view model, so destroying the view model kills a helper that still runs
// and settles the result as failed.
class ToolWindowViewModel::SigningRun : public QObject {
 public:
  SigningRun(ToolWindowViewModel* owner, const QString& program, const QStringList& arguments)
      : QObject(owner), owner_(owner), process_(new QProcess(this)) {
    promise_.start();
    process_->setProgram(program);
    process_->setArguments(arguments);
    process_->setStandardErrorFile(QProcess::nullDevice());
    connect(process_, &QProcess::readyReadStandardOutput, this, &SigningRun::readOutput);
    connect(process_, &QProcess::finished, this, &SigningRun::onFinished);
    connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
      if (error != QProcess::FailedToStart) return;  // the other errors end in finished()
      settle(NotifyBack::fail(QStringLiteral("usb_token_start_failed"), process_->errorString()));
      deleteLater();
    });
    // A helper that never ends (a token waiting for a PIN nobody types) must not keep
    // the sale's issuing open: it is killed, and the signing fails.
    limit_.setSingleShot(true);
    connect(&limit_, &QTimer::timeout, this, [this] {
      timedOut_ = true;
      process_->kill();  // ends in finished()
    });
    connect(process_, &QProcess::started, this, [this] { limit_.start(g_signingTimeLimitMs); });
  }

  ~SigningRun() override {
    if (process_->state() != QProcess::NotRunning) {
      process_->disconnect(this);
      process_->kill();
      process_->waitForFinished(3000);
    }
    settle(NotifyBack::fail(QStringLiteral("usb_token_failed")));
  }

  NotifyFuture start() {
    NotifyFuture future = promise_.future();
    process_->start(QIODevice::ReadOnly);
    return future;
  }

 private:
  void readOutput() {
    const QByteArray chunk = process_->readAllStandardOutput();
    if (chunk.isEmpty()) return;
    const QString text = decoder_.decode(chunk);
    // The log gets each piece's lines as they arrive, its last kLogLines kept.
    QStringList& logs = owner_->logs;
    for (const QString& line : text.split(lineBreak())) {
      const QString trimmed = line.trimmed();
      if (!trimmed.isEmpty()) logs.append(trimmed.size() > kLogLineChars ? trimmed.left(kLogLineChars) + u'…' : trimmed);
    }
    if (logs.size() > kLogLines) logs.erase(logs.begin(), logs.begin() + (logs.size() - kLogLines));
    // The signature is the last non-empty line of the whole output, and a piece may end
    // in the middle of a line: only the last complete line and the open one are kept.
    for (qsizetype from = 0;;) {
      const qsizetype end = text.indexOf(u'\n', from);
      appendOpen(QStringView(text).mid(from, end < 0 ? -1 : end - from));
      if (end < 0) break;
      keepLine();
      from = end + 1;
    }
    owner_->safeNotify();
  }

  // Text of the line still open; one longer than any signature is cut (and can then
  // never be one).
  void appendOpen(QStringView text) {
    open_ += text;
    if (open_.size() > kLongestLine) {
      open_ = open_.right(kLongestLine);
      openCut_ = true;
    }
  }
  // The open line is complete: it becomes the last line when it holds something.
  void keepLine() {
    if (!open_.trimmed().isEmpty()) {
      last_ = open_.trimmed();
      lastCut_ = openCut_;
    }
    open_.clear();
    openCut_ = false;
  }

  void onFinished(int exitCode, QProcess::ExitStatus status) {
    readOutput();
    keepLine();
    if (timedOut_ || status != QProcess::NormalExit || exitCode != 0) {
      settle(NotifyBack::fail(QStringLiteral("usb_token_failed")));
    } else {
      // No success without a signature: a helper that printed nothing usable failed.
      settle(!lastCut_ && isBase64(last_) ? NotifyBack::ok(QStringLiteral("usb_token_done"), last_)
                                          : NotifyBack::fail(QStringLiteral("usb_token_failed")));
    }
    deleteLater();
  }

  void settle(const NotifyBack& result) {
    if (settled_) return;
    settled_ = true;
    promise_.addResult(result);
    promise_.finish();
  }

  // A signature is a few hundred characters; no line of the output is kept longer.
  static constexpr qsizetype kLongestLine = 64 * 1024;
  static constexpr qsizetype kLogLines = 500;
  static constexpr qsizetype kLogLineChars = 2000;

  ToolWindowViewModel* owner_;
  QProcess* process_;
  QTimer limit_;
  QStringDecoder decoder_{QStringDecoder::System};
  QString open_;   // the line not yet ended
  bool openCut_ = false;
  QString last_;   // the last non-empty complete line, trimmed
  bool lastCut_ = false;
  bool timedOut_ = false;
  QPromise<NotifyBack> promise_;
  bool settled_ = false;
};

void ToolWindowViewModel::setSigningTimeLimitMs(int ms) { g_signingTimeLimitMs = ms > 0 ? ms : kSigningTimeLimitMs; }

ToolWindowViewModel::~ToolWindowViewModel() {
  // The runs must go while the view model is whole: they write to `logs` until then.
  const QObjectList kids = children();
  for (QObject* child : kids)
    if (auto* run = dynamic_cast<SigningRun*>(child)) delete run;
}

QString ToolWindowViewModel::pathToExeFolderAssets() {
  return copyHelper(QStringLiteral("tax_tool.exe"), AppPaths::tempDir() + QStringLiteral("/tax_tool.exe"));
}

QString ToolWindowViewModel::prepareAdbFolder() {
  return copyHelper(QStringLiteral("signhash/usbtoken1.exe"), AppPaths::tempDir() + QStringLiteral("/signhash/usbtoken1.exe"));
}

NotifyFuture ToolWindowViewModel::UsbTokenSign(const QString& hash) {
  const QString program = prepareAdbFolder();
  const auto appKey = InstallSettings::value(InstallSettings::kHelperAppKey);
  if (!appKey)
    return readyNotify(NotifyBack::fail(QStringLiteral("usb_token_start_failed"),
                                        InstallSettings::missingMessage(InstallSettings::kHelperAppKey)));
  // An argument list, never a command line: the hash reaches the helper as it is, and
  // nothing in it is read by a shell. The key is never logged.
  const QStringList arguments{QStringLiteral("--hash=") + (hash.isEmpty() ? QString::fromLatin1(kTestDigest) : hash),
                              QStringLiteral("--appkey=") + *appKey};
  return (new SigningRun(this, program, arguments))->start();
}
