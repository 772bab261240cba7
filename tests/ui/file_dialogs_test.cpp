#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <functional>

#include "support/test_env.h"
#include "support/test_registry.h"
#include "ui/file_dialogs.h"

namespace {

// Hands the next file dialog that opens to `act` (which must close it), as the user would
// answer it.
void whenTheDialogOpens(std::function<void(QFileDialog*)> act) {
  auto* poll = new QTimer(qApp);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<QFileDialog*>(w);
      if (!dialog || !dialog->isVisible()) continue;
      poll->deleteLater();
      poll->stop();
      act(dialog);
      return;
    }
  });
  poll->start(20);
}

}  // namespace

class FileDialogsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // The dialog opens where the shop last picked that kind of file; the first time, and
  // once that folder is gone, in Downloads (home when there is none). Each kind keeps
  // its own folder, and a cancelled dialog keeps it as it was.
  void aPickersFolderIsRemembered() {
    TestEnv env;
    // Qt's dialog keeps its own history in the user's settings: the test's stays here.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, env.path("config"));
    const auto restore = qScopeGuard([] {
      QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                         QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    });
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    const QString fallback = QFileInfo(downloads).isDir() ? downloads : QDir::homePath();
    const QString folder = env.path("shop/e-invoices");
    QVERIFY(QDir().mkpath(folder));
    const QString invoice = folder + "/hoa-don.xml";
    QFile file(invoice);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    QString openedIn;
    whenTheDialogOpens([&](QFileDialog* dialog) {
      openedIn = dialog->directory().absolutePath();
      // Typed into the name field, as the shop keeper would: selectFile() leaves that field
      // alone once it has the focus, which a busy machine can give it before this runs.
      auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      if (!name) return dialog->reject();  // then the picker gives nothing and the test fails
      name->setText(invoice);
      QMetaObject::invokeMethod(dialog, &QDialog::accept);  // as the Open button does
    });
    QCOMPARE(FileDialogs::openFile(nullptr, FileDialogs::Files::InvoiceXml, "XML", "XML (*.xml)"), invoice);
    QCOMPARE(openedIn, QDir(fallback).absolutePath());

    for (int i = 0; i < 2; ++i) {
      whenTheDialogOpens([&](QFileDialog* dialog) {
        openedIn = dialog->directory().absolutePath();
        dialog->reject();
      });
      QCOMPARE(FileDialogs::openFile(nullptr, FileDialogs::Files::InvoiceXml, "XML", "XML (*.xml)"), QString());
      QCOMPARE(openedIn, folder);
    }
    QCOMPARE(FileDialogs::startFolder(FileDialogs::Files::InvoicePdf), fallback);

    QVERIFY(QDir(env.path("shop")).removeRecursively());
    QCOMPARE(FileDialogs::startFolder(FileDialogs::Files::InvoiceXml), fallback);
  }
};

POS_TEST(FileDialogsTest)
#include "file_dialogs_test.moc"
