#include "host_window.h"

#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QVBoxLayout>

#include "platform_window.h"

namespace {
using CreateApp = QWidget* (*)(const char*, int, const char* const*);
constexpr auto kEntryPoint = "posKorbiCreateApp";
}  // namespace

QRect scaledWindowRect(QPoint origin, QSize size, double dpi) {
  const double factor = dpi / 96.0;
  return QRect(static_cast<int>(origin.x() * factor), static_cast<int>(origin.y() * factor),
               static_cast<int>(size.width() * factor), static_cast<int>(size.height() * factor));
}

void describeApplication(const QString& dataDir) {
  QGuiApplication::setApplicationName(QStringLiteral("POS-Korbi"));
  QGuiApplication::setApplicationVersion(QStringLiteral(POS_VERSION));
  // Ties the window to the desktop entry built beside the program (name and icon).
  QGuiApplication::setDesktopFileName(QStringLiteral("POS-Korbi"));
  QGuiApplication::setWindowIcon(QIcon(QDir(dataDir).filePath(QStringLiteral("assets/icons/logo.png"))));
}

HostWindow::HostWindow(QWidget* parent) : QWidget(parent) {
  setWindowTitle(QStringLiteral("POS-Korbi"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
}

// The application's widgets go before the library that holds their code.
HostWindow::~HostWindow() { delete content_; }

QRect HostWindow::placeOnScreen() {
  QScreen* screen = QGuiApplication::screenAt(kOrigin);
  if (!screen) screen = QGuiApplication::primaryScreen();
  // Qt may already scale logical pixels by the device pixel ratio; the monitor's DPI is
  // the logical DPI times that ratio, and the window is placed in device pixels.
  const double ratio = screen ? screen->devicePixelRatio() : 1.0;
  const double dpi = screen ? screen->logicalDotsPerInch() * ratio : 96.0;
  const QRect device = scaledWindowRect(kOrigin, kSize, dpi);
  setGeometry(QRect(QPoint(int(device.x() / ratio), int(device.y() / ratio)),
                    QSize(int(device.width() / ratio), int(device.height() / ratio))));
  PlatformWindow::applyTitleBarTheme(this);
  return device;
}

bool HostWindow::loadApplication(const QString& dataDir, const QStringList& arguments, QString* error) {
  library_.setFileName(QDir(dataDir).filePath(QStringLiteral("app")));
  if (!library_.load()) {
    *error = library_.errorString();
    return false;
  }
  auto create = reinterpret_cast<CreateApp>(library_.resolve(kEntryPoint));
  if (!create) {
    *error = QStringLiteral("the application has no entry point %1").arg(QLatin1String(kEntryPoint));
    return false;
  }
  QList<QByteArray> utf8;
  for (const QString& arg : arguments) utf8 << arg.toUtf8();
  std::vector<const char*> argv;
  for (const QByteArray& a : utf8) argv.push_back(a.constData());
  content_ = create(QDir(dataDir).absolutePath().toUtf8().constData(), int(argv.size()), argv.data());
  if (!content_) {
    *error = QStringLiteral("the application could not be started");
    return false;
  }
  layout()->addWidget(content_);
  return true;
}

bool HostWindow::event(QEvent* event) {
  if (event->type() == QEvent::ThemeChange || event->type() == QEvent::ApplicationPaletteChange)
    PlatformWindow::applyTitleBarTheme(this);
  // The view gets the keys when the window comes back, and the field that last had them
  // keeps them (Qt gives them back right after this event), in the view or in a sheet
  // laid over it; only when no widget of the window had them does the view take them.
  if (event->type() == QEvent::WindowActivate && content_) {
    QWidget* last = focusWidget();
    if (!last || last == this) content_->setFocus();
  }
  return QWidget::event(event);
}
