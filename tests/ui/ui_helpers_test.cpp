#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>

#include "config/async.h"
#include "support/test_env.h"
#include "support/test_registry.h"
#include "ui/snack_bar.h"
#include "ui/ui_helpers.h"

class UIHelpersTest : public QObject {
  Q_OBJECT

 private:
  static QDialog* openDialog() {
    QDialog* dialog = nullptr;
    for (int i = 0; i < 100 && !dialog; ++i) {
      dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dialog) QTest::qWait(20);
    }
    return dialog;
  }

 private Q_SLOTS:
  void snackBarText_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("catchError");
    QTest::addColumn<QString>("expected");
    QTest::newRow("key") << "save_success" << "" << "Lưu thành công";
    QTest::newRow("plain text") << "Không tìm thấy" << "" << "Không tìm thấy";
    QTest::newRow("with detail") << "save_error" << "disk full" << "Lưu không thành công\ndisk full";
  }
  void snackBarText() {
    QFETCH(QString, message);
    QFETCH(QString, catchError);
    QFETCH(QString, expected);
    TestEnv env;
    QCOMPARE(UIHelpers::snackBarText(message, catchError), expected);
  }

  void newSnackBarReplacesTheOldOneAtOnce() {
    TestEnv env;
    QWidget window;
    window.resize(600, 400);
    window.show();
    UIHelpers::showSnackBar(&window, true, "save_success");
    UIHelpers::showSnackBar(&window, false, "save_error", "locked");
    const auto bars = SnackBar::visibleIn(&window);
    QCOMPARE(bars.size(), 1);
    QVERIFY(!bars.first()->isSuccess());
    QCOMPARE(bars.first()->text().count('\n'), 1);
    QVERIFY(bars.first()->geometry().bottom() < window.height());
  }

  void confirmDialogAnswers_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("expected");
    QTest::newRow("yes") << "confirmYes" << true;
    QTest::newRow("no") << "confirmNo" << false;
    QTest::newRow("escape") << "" << false;
  }
  void confirmDialogAnswers() {
    QFETCH(QString, answer);
    QFETCH(bool, expected);
    TestEnv env;
    QWidget window;
    window.show();
    QFuture<bool> future = UIHelpers::showConfirmDialog(&window, "Nội dung", "delete_confirmation_text");
    QDialog* dialog = openDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->findChild<QPushButton*>("confirmNo")->text(), QStringLiteral("Không"));
    if (answer.isEmpty())
      QTest::keyClick(dialog, Qt::Key_Escape);
    else
      QTest::mouseClick(dialog->findChild<QPushButton*>(answer), Qt::LeftButton);
    QCOMPARE(awaitFuture(future, 2000), expected);
    QVERIFY(future.isFinished());
  }

  void statusInfoIsExact() {
    QCOMPARE(UIHelpers::getStatusInfo("paid").icon, AppIcon::CheckCircle);
    QCOMPARE(UIHelpers::getStatusInfo("Paid").icon, AppIcon::Error);
    QCOMPARE(UIHelpers::getStatusInfo("pending").icon, AppIcon::Error);
    QCOMPARE(UIHelpers::getStatusInfo("out").icon, AppIcon::ArrowUp);
  }
};

POS_TEST(UIHelpersTest)
#include "ui_helpers_test.moc"
