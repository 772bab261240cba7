/*
 * Exercises the phone-tools panel and nearby widgets. It builds AdbCleanView with its five view
 * models in a shown window, clicks its buttons with QTest, and checks enabled and busy states, log
 * boxes, snack bars and the wipe confirmation dialog. It also checks how outcomeOf turns a log
 * list into text, colour and duration. The IMEI form's stacking width and validation, the help
 * title's toggle and the mobile routes are tested too. Shell scripts written into a TestEnv take
 * the place of the asset scripts and fastboot.
 */
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "config/async.h"
#include "modules/mobiles/mobiles_routes.h"
#include "modules/mobiles/services/phone_tools.h"
#include "modules/mobiles/viewmodels/adb_apps_delete_viewmodel.h"
#include "modules/mobiles/viewmodels/adb_apps_viewmodel.h"
#include "modules/mobiles/viewmodels/adb_block_update_viewmodel.h"
#include "modules/mobiles/viewmodels/adb_factory_recovery_viewmodel.h"
#include "modules/mobiles/viewmodels/fastboot_viewmodel.h"
#include "modules/mobiles/viewmodels/iphone_viewmodel.h"
#include "modules/mobiles/viewmodels/read_info_viewmodel.h"
#include "modules/mobiles/views/adb_clean_view.h"
#include "modules/mobiles/views/imei_form_add_screen.h"
#include "modules/mobiles/views/phone_tool_reports.h"
#include "modules/mobiles/widgets/help_title.h"
#include "support/stand_in_script.h"
#include "support/test_env.h"
#include "support/test_registry.h"
#include "ui/loading_button.h"
#include "ui/navigator.h"
#include "ui/snack_bar.h"

using namespace mobiles;

namespace {

// The panel with its own view models.
struct Panel {
  // The view models are declared before window, so they are destroyed after it. The view, a child
  // of window, goes first and never outlives the models it points to.
  AdbAppsViewModel apps;
  AdbAppsDeleteViewModel deleter;
  AdbBlockUpdateViewModel block;
  ReadInfoViewmodel readInfo;
  FastbootViewmodel fastboot;
  QWidget window;
  AdbCleanView* view;
  Panel() {
    // The view receives pointers to all five view models and is parented to window, which deletes
    // it.
    view = new AdbCleanView({&apps, &deleter, &block, &readInfo, &fastboot}, &window);
    window.resize(1000, 900);
    view->resize(1000, 900);
    // The window must be shown, since Qt reports a child as visible only when its window is.
    window.show();
  }
  // Both lookups search the view's children by object name and return null when none matches.
  LoadingButton* button(const char* name) const { return view->findChild<LoadingButton*>(name); }
  QListWidget* log(const char* name) const { return view->findChild<QListWidget*>(name); }
};

// Polls the top-level widgets up to 100 times, 20 ms apart (about two seconds), for a visible one
// with this name. Returns null on timeout, or when the match is not a QDialog.
QDialog* openDialog(const char* name) {
  for (int i = 0; i < 100; ++i) {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == name && w->isVisible()) return qobject_cast<QDialog*>(w);
    QTest::qWait(20);
  }
  return nullptr;
}

}  // namespace

class PhoneToolsScreenTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Each control follows only its own view model. Fields written directly need safeNotify before
  // the view sees them, while a setLoading call takes effect at once.
  void eachControlFollowsOnlyItsOwnFlag() {
    TestEnv env;
    Panel p;
    p.deleter.isDeletingAll = true;
    p.deleter.safeNotify();
    QVERIFY(!p.button("deleteAllButton")->isEnabled());
    QVERIFY(p.button("deleteAllButton")->isBusy());
    for (const char* other : {"deleteRemainingButton", "googleButton", "appsButton", "readInfoButton", "actionButton",
                              "fastbootInfoButton"})
      QVERIFY2(p.button(other)->isEnabled(), other);
    p.fastboot.setLoading(true);
    for (const char* fb : {"fastbootInfoButton", "wipeButton", "recoveryButton"}) QVERIFY2(!p.button(fb)->isEnabled(), fb);
    QVERIFY(p.button("readInfoButton")->isEnabled());
    p.block.setLoading(true);
    QVERIFY(!p.button("actionButton")->isEnabled());
    QCOMPARE(p.button("actionButton")->label(), QString("EXECUTING..."));
    p.block.setLoading(false);
    QCOMPARE(p.button("actionButton")->label(), QString("CHỌN THAO TÁC"));
    p.deleter.allDeleted = true;
    p.deleter.isDeletingAll = false;
    p.deleter.safeNotify();
    QVERIFY(p.button("deleteAllButton")->hasMark());
    QVERIFY(!p.button("deleteRemainingButton")->hasMark());
  }

  // Both log boxes stay hidden until used, and only one shows at a time. Lines starting "status:"
  // are dropped: the apps log keeps "found" and ends with the exit-code error. The delete log
  // prefixes stdout lines with "STDOUT: " and keeps 2 items.
  void logBoxesSwapAndHideStatusLines() {
    TestEnv env;
    PhoneTools::setAssetDir(env.path("assets"));
    PhoneTools::setOpener(env.path("no-opener"));
    StandInScript(env.path("assets"), "keep_list.txt", "");
    StandInScript(env.path("assets"), "cmd_get_apps.sh", "echo found; echo status:true; exit 1");
    StandInScript(env.path("assets"), "cmd_delete_apps.sh", "echo removed; echo status:false");
    StandInScript(env.path("assets"), "cmd_list_action.sh", "");
    Panel p;
    QVERIFY(!p.log("appsLog")->isVisible() && !p.log("deleteLog")->isVisible());
    QTest::mouseClick(p.button("appsButton"), Qt::LeftButton);
    QTRY_VERIFY(p.log("appsLog")->isVisible());
    QVERIFY(!p.log("deleteLog")->isVisible());
    QStringList shown;
    for (int i = 0; i < p.log("appsLog")->count(); ++i) shown << p.log("appsLog")->item(i)->text();
    QVERIFY(shown.contains("found"));
    QVERIFY(!shown.contains("status:true"));
    QCOMPARE(shown.last(), QString("❌ Lỗi (exitCode: 1)"));
    QTest::mouseClick(p.button("deleteRemainingButton"), Qt::LeftButton);
    QTRY_VERIFY(p.log("deleteLog")->isVisible());
    QVERIFY(!p.log("appsLog")->isVisible());
    QCOMPARE(p.log("deleteLog")->item(0)->text(), QString("STDOUT: removed"));
    QCOMPARE(p.log("deleteLog")->count(), 2);  // "STDOUT: status:false" is left out
  }

  // Each control has a fixed duration: 4000 ms for the action, 3000 for wipe and both deletes,
  // 2000 for recovery. Empty logs give a control-specific text in red. A recovery success is blue
  // rather than green. The last line decides, so "delete all" ending in a stray stdout line is
  // red.
  void outcomeColours_data() {
    QTest::addColumn<int>("control");
    QTest::addColumn<QStringList>("logs");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<int>("ms");
    using C = OutcomeControl;
    const QString green = "#43a047", red = "#e53935", blue = "#1e88e5";
    QTest::newRow("action status:true") << int(C::Action) << QStringList{"x", "status:true"} << "status:true" << green << 4000;
    QTest::newRow("action success line") << int(C::Action) << QStringList{"status:true", "✅ Thành công!"}
                                         << "✅ Thành công!" << green << 4000;
    QTest::newRow("action failure") << int(C::Action) << QStringList{"❌ Lỗi (exitCode: 1)"} << "❌ Lỗi (exitCode: 1)" << red
                                    << 4000;
    QTest::newRow("action empty") << int(C::Action) << QStringList{} << "Error" << red << 4000;
    QTest::newRow("wipe done") << int(C::Wipe) << QStringList{"✅ Factory Reset thành công!"}
                               << "✅ Factory Reset thành công!" << green << 3000;
    QTest::newRow("wipe empty") << int(C::Wipe) << QStringList{} << "Không có phản hồi." << red << 3000;
    QTest::newRow("recovery done") << int(C::Recovery) << QStringList{"✅ ok"} << "✅ ok" << blue << 2000;
    QTest::newRow("recovery failed") << int(C::Recovery) << QStringList{"❌ Lỗi: x"} << "❌ Lỗi: x" << red << 2000;
    QTest::newRow("delete all") << int(C::DeleteAll) << QStringList{"✅ Hoàn tất xóa hết", "STDOUT: late"}
                                << "STDOUT: late" << red << 3000;
    QTest::newRow("delete remaining") << int(C::DeleteRemaining) << QStringList{"✅ Hoàn tất "} << "✅ Hoàn tất " << green
                                      << 3000;
  }
  // The colour is compared through QColor::name(), the lower-case #rrggbb form.
  void outcomeColours() {
    QFETCH(int, control);
    QFETCH(QStringList, logs);
    QFETCH(QString, text);
    QFETCH(QString, colour);
    QFETCH(int, ms);
    const Outcome o = outcomeOf(OutcomeControl(control), logs);
    QCOMPARE(o.text, text);
    QCOMPARE(o.color.name(), colour);
    QCOMPARE(o.durationMs, ms);
  }

  // Rejecting the dialog runs nothing at all, not even the `devices` look. Confirming with the
  // dialog's own button, which also carries the name "wipeButton", runs the look and then `-w`,
  // and shows the result in a snack bar.
  void onlyTheWipeButtonWipes() {
    TestEnv env;
    StandInScript fb(env.path("bin"), "fastboot",
                     "if [ \"$1\" = devices ]; then printf 'ZY22\\tfastboot\\n'; exit 0; fi; echo wiped");
    PhoneTools::setFastboot(fb.path());
    Panel p;
    QTest::mouseClick(p.button("wipeButton"), Qt::LeftButton);
    QDialog* dialog = openDialog("wipeDialog");
    QVERIFY(dialog);
    dialog->reject();  // Escape, the close box or a click outside
    QTest::qWait(100);
    QCOMPARE(fb.runs(), 0);
    QTest::mouseClick(p.button("wipeButton"), Qt::LeftButton);
    dialog = openDialog("wipeDialog");
    QTest::mouseClick(dialog->findChild<QPushButton*>("wipeButton"), Qt::LeftButton);
    QTRY_VERIFY(!SnackBar::visibleIn(&p.window).isEmpty());
    QCOMPARE(SnackBar::visibleIn(&p.window).first()->text(), QString("✅ Factory Reset thành công!"));
    QCOMPARE(fb.argsLog(), QString("[devices]\n--\n[-w]\n--\n"));
  }

  // A restart into recovery with no phone in bootloader mode: the three buttons are busy
  // until the look for a phone finds none, then free again with that reported.
  void bootloaderButtonsAreFreedWithoutAPhone() {
    // `devices` exits 0 and lists nothing. The three fastboot buttons are disabled straight after
    // the click and enabled again once the snack bar reports that no phone was found.
    TestEnv env;
    StandInScript fb(env.path("bin"), "fastboot",
                     "[ \"$1\" = devices ] && exit 0; echo '< waiting for any device >' >&2; exec sleep 60");
    PhoneTools::setFastboot(fb.path());
    PhoneTools::setFastbootLongTimeLimitMs(300);  // a fault then fails instead of hanging
    Panel p;
    QTest::mouseClick(p.button("recoveryButton"), Qt::LeftButton);
    for (const char* name : {"fastbootInfoButton", "wipeButton", "recoveryButton"})
      QVERIFY2(!p.button(name)->isEnabled(), name);
    QTRY_VERIFY(!SnackBar::visibleIn(&p.window).isEmpty());
    QCOMPARE(SnackBar::visibleIn(&p.window).first()->text(), QString("❌ Không tìm thấy thiết bị ở chế độ Fastboot."));
    for (const char* name : {"fastbootInfoButton", "wipeButton", "recoveryButton"})
      QVERIFY2(p.button(name)->isEnabled(), name);
  }

  // The threshold applies to the width inside the layout margins: 599 px stacks the form and 600
  // px does not.
  void formStacksBelowSixHundredPixels() {
    TestEnv env;
    ImeiFormAddScreen form;
    form.show();
    const QMargins m = form.layout()->contentsMargins();
    form.resize(599 + m.left() + m.right(), 300);
    QVERIFY(QTest::qWaitFor([&] { return form.isStacked(); }));
    form.resize(600 + m.left() + m.right(), 300);
    QVERIFY(QTest::qWaitFor([&] { return !form.isStacked(); }));
    // Blanks pass; an empty field shows the message and no snack bar.
    QTest::mouseClick(form.findChild<QPushButton*>("submitButton"), Qt::LeftButton);
    QVERIFY(form.findChild<QLabel*>("imeiError")->isVisible());
    QVERIFY(SnackBar::visibleIn(form.window()).isEmpty());
    form.field()->setText("   ");
    QTest::mouseClick(form.findChild<QPushButton*>("submitButton"), Qt::LeftButton);
    // A field holding only spaces counts as filled: the error label hides and the submit snack bar
    // appears.
    QVERIFY(!form.findChild<QLabel*>("imeiError")->isVisible());
    QCOMPARE(SnackBar::visibleIn(form.window()).first()->text(), QString("Đã submit form!"));
  }

  // The help text starts hidden, and each click of the help button toggles it.
  void helpIconTogglesItsText() {
    TestEnv env;
    HelpTitle title("Title", "Help");
    title.show();
    auto* text = title.findChild<QLabel*>("helpText");
    QVERIFY(!text->isVisible());
    title.helpButton()->click();
    QVERIFY(text->isVisible());
    title.helpButton()->click();
    QVERIFY(!text->isVisible());
  }

  // The iPhone-info route shows a page named "emptyPage" whose scope provides IphoneViewmodel. On
  // the index route the scope has already created the apps and fastboot view models, can provide
  // the factory-recovery one, and the screen contains an AdbCleanView.
  void routes() {
    TestEnv env;
    Navigator nav(MobilesRoutes::routes());
    nav.pushNamed("/mobile-iphone-info");
    QCOMPARE(nav.topPage()->screen()->objectName(), QString("emptyPage"));
    QVERIFY(nav.topPage()->scope()->provides(typeid(IphoneViewmodel)));
    nav.pushNamed("/mobile-index");
    ViewModelScope* scope = nav.topPage()->scope();
    QVERIFY(scope->isCreated<AdbAppsViewModel>() && scope->isCreated<FastbootViewmodel>());
    QVERIFY(scope->provides(typeid(AdbFactoryRecoveryViewModel)));
    QVERIFY(nav.topPage()->screen()->findChild<AdbCleanView*>());
  }
};

POS_TEST(PhoneToolsScreenTest)
#include "phone_tools_screen_test.moc"
