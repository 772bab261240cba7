/*
 * Exercises the snack-bar and dialog helpers against live widgets. The tests cover how message
 * text is composed from a key and an error detail, how bars queue so each stays on screen long
 * enough to read, the future that a confirm dialog resolves, and exact status lookups. Each test
 * builds its own TestEnv. The confirm test finds its dialog through openDialog's polling, because
 * showConfirmDialog hands back a future while the dialog is still opening.
 */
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
  // Polls for the active modal dialog for up to 100 tries 20 ms apart, about two seconds, and
  // processes events between tries so the dialog can open. It returns null if none appears, which
  // the caller checks with QVERIFY.
  static QDialog* openDialog() {
    QDialog* dialog = nullptr;
    for (int i = 0; i < 100 && !dialog; ++i) {
      dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dialog) QTest::qWait(20);
    }
    return dialog;
  }

 private Q_SLOTS:
  // Three rows: a known key is translated, unknown text passes through unchanged, and a detail is
  // appended on its own line after the translated message.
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

  // A warning followed at once by other messages is still read: each bar stays its
  // minimum time, the next ones follow in order, and one bar is on screen at a time.
  void warningStaysReadableWhenTheNextMessageArrives() {
    TestEnv env;
    QWidget window;
    window.resize(600, 400);
    window.show();
    const auto shown = [&window] {
      QStringList texts;
      for (SnackBar* bar : SnackBar::visibleIn(&window)) texts << bar->text();
      return texts;
    };
    const QString warning = QStringLiteral("Chỉ tìm được kết quả trong 1 tháng thôi");
    // The warning goes up first, and the two calls after it queue behind it, so right after them
    // only the warning is visible.
    QVERIFY(SnackBar::show(&window, false, warning));
    UIHelpers::showPlainSnackBar(&window, QStringLiteral("Đang đăng nhập"), 3000);
    UIHelpers::showSnackBar(&window, false, "save_error", "locked");
    QCOMPARE(shown(), QStringList{warning});
    // Within four seconds the plain bar replaces the warning and is shown alone, so queued bars
    // appear in the order they were sent.
    QTRY_COMPARE_WITH_TIMEOUT(shown(), QStringList{QStringLiteral("Đang đăng nhập")}, 4000);
    // Next comes the save_error bar: exactly one visible bar, and it is not plain.
    QTRY_COMPARE_WITH_TIMEOUT(shown().size() == 1 && !SnackBar::visibleIn(&window).first()->isPlain(), true, 4000);
    SnackBar* last = SnackBar::visibleIn(&window).first();
    QVERIFY(!last->isSuccess());
    // One line break, between the translated message and the detail "locked", as in the
    // snackBarText "with detail" row.
    QCOMPARE(last->text().count('\n'), 1);
    // The bar lies within the 400-pixel-high window.
    QVERIFY(last->geometry().bottom() < window.height());
  }

  void confirmDialogAnswers_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("expected");
    QTest::newRow("yes") << "confirmYes" << true;
    QTest::newRow("no") << "confirmNo" << false;
    // An empty answer means closing with Escape, which must resolve to false just like the no
    // button.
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
    // The no button is found by object name and must carry the translated label.
    QCOMPARE(dialog->findChild<QPushButton*>("confirmNo")->text(), QStringLiteral("Không"));
    if (answer.isEmpty())
      QTest::keyClick(dialog, Qt::Key_Escape);
    else
      QTest::mouseClick(dialog->findChild<QPushButton*>(answer), Qt::LeftButton);
    // awaitFuture waits up to 2000 ms for the dialog's answer.
    QCOMPARE(awaitFuture(future, 2000), expected);
    QVERIFY(future.isFinished());
  }

  void statusInfoIsExact() {
    // The lookup is case-sensitive: "Paid" gets the Error icon, not the icon for "paid".
    QCOMPARE(UIHelpers::getStatusInfo("paid").icon, AppIcon::CheckCircle);
    QCOMPARE(UIHelpers::getStatusInfo("Paid").icon, AppIcon::Error);
    QCOMPARE(UIHelpers::getStatusInfo("pending").icon, AppIcon::Error);
    QCOMPARE(UIHelpers::getStatusInfo("out").icon, AppIcon::ArrowUp);
  }
};

POS_TEST(UIHelpersTest)
#include "ui_helpers_test.moc"
