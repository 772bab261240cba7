// POS-Korbi: creates the window and runs the application library found in "data"
// beside the program.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <cstdio>

#include "host_window.h"
#include "platform_window.h"

int main(int argc, char** argv) {
  PlatformWindow::attachConsole();
  PlatformWindow::initialize();

  QApplication application(argc, argv);

  // Resolved beside the program, never against the working folder.
  const QString dataDir = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data"));
  describeApplication(dataDir);
  QStringList arguments = QCoreApplication::arguments();
  if (!arguments.isEmpty()) arguments.removeFirst();

  // The shop's data lives in the user's application-data folder whatever folder the
  // program was started from: the database is opened below the working folder.
  const QString userData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  // Shop data is for the shop's account only.
  if (!QDir().mkpath(userData) ||
      !QFile::setPermissions(userData, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner) ||
      !QDir::setCurrent(userData)) {
    std::fprintf(stderr, "POS-Korbi: cannot use the data folder %s\n", qPrintable(userData));
    PlatformWindow::shutdown();
    return 1;
  }

  int code = 1;
  {
    HostWindow window;
    window.placeOnScreen();
    QString error;
    if (!window.loadApplication(dataDir, arguments, &error)) {
      std::fprintf(stderr, "POS-Korbi: cannot start the application from %s: %s\n", qPrintable(dataDir),
                   qPrintable(error));
    } else {
      window.show();
      application.exec();
      code = 0;
    }
  }
  PlatformWindow::shutdown();
  return code;
}
