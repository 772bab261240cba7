#include <QTest>

#include "modules/adbs/adbs_routes.h"
#include "support/stand_in_script.h"
#include "support/test_env.h"
#include "support/test_registry.h"
#include "ui/loading_button.h"
#include "ui/navigator.h"
#include "ui/snack_bar.h"

class AdbIndexTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void connectionButtonTurnsGreenAndResultsQueueInRed() {
    TestEnv env;
    StandInScript adb(env.path("legacy/assets/adb"), "adb", "printf 'List of devices attached\\nA1\\tdevice\\n'");
    QWidget window;
    window.resize(900, 500);
    auto* nav = new Navigator(AdbsRoutes::routes(), &window);
    nav->resize(900, 500);
    window.show();
    nav->pushNamed("/adb_index");
    // Pushed twice so that depth is 2 and leaving the top page shows as depth 1.
    nav->pushNamed("/adb_index");
    QWidget* top = nav->topPage();
    auto* button = top->findChild<LoadingButton*>("connectButton");
    QVERIFY(button);
    // A first report is on screen; the connection result waits behind it.
    QTest::mouseClick(top->findChild<LoadingButton*>("reviewButton"), Qt::LeftButton);
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_COMPARE(button->label(), QString("Đã kết nối"));
    QVERIFY(button->styleSheet().contains("#43a047"));
    auto bars = SnackBar::visibleIn(&window);
    QCOMPARE(bars.size(), 1);
    QVERIFY(bars.first()->text().startsWith("Lỗi khi mở file: "));
    // Error reports use this red and stay for 3000 ms.
    QCOMPARE(bars.first()->background().name(), QString("#e53935"));
    QCOMPARE(bars.first()->durationMs(), 3000);
    // Removing the first bar lets the queued connection result appear.
    bars.first()->deleteLater();
    QTRY_VERIFY(!SnackBar::visibleIn(&window).isEmpty() &&
                SnackBar::visibleIn(&window).first()->text() == "Thành công kết nối:\nA1");
    // "clear_all" leaves the screen instead of opening a page that does not exist.
    QTest::mouseClick(top->findChild<LoadingButton*>("clearAllButton"), Qt::LeftButton);
    QCOMPARE(nav->depth(), 1);
  }
};

POS_TEST(AdbIndexTest)
#include "adb_index_test.moc"
