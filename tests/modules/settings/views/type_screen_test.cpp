/*
 * Exercises the settings type screen one group at a time through its AddViewModel. open pushes
 * /settings_type with a groupName and reads the view model from the page scope, so a test can both
 * click rows and read or change vm->settings directly; after a direct change, safeNotify makes the
 * table rebuild. row waits for the visible row widget of a setting code, value reads a setting's
 * value from the model, and dialog finds a visible top-level window by type and name. The cases
 * cover bool flags, the option and secret edit dialogs, the help box and the start tab.
 */
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include "config/translations.h"
#include "modules/settings/settings_routes.h"
#include "modules/settings/viewmodels/add_view_model.h"
#include "modules/settings/widgets/edit_setting_dialog.h"
#include "support/test_env.h"
#include "support/test_registry.h"
#include "ui/navigator.h"

using namespace settings;

// The group screen's table: flags, the edit dialog, the help dialog and the start tab.
class TypeScreenTest : public QObject {
  Q_OBJECT

  struct Screen {
    // Built from the settings routes when a Screen is made; screen and vm stay null until open
    // fills them.
    Navigator nav{SettingsRoutes::routes()};
    QWidget* screen = nullptr;
    AddViewModel* vm = nullptr;
  };
  static void open(Screen& s, const QString& group) {
    s.nav.resize(700, 900);
    s.nav.show();
    s.nav.pushNamed("/settings_type", {{"groupName", group}});
    s.screen = s.nav.topPage()->screen();
    s.vm = s.nav.topPage()->scope()->read<AddViewModel>();
    // Waits until the view model has loaded its settings, so rows and values exist before the test
    // reads them.
    QTRY_VERIFY(!s.vm->settings.isEmpty());
  }
  static QWidget* row(Screen& s, const QString& code) {
    // The table rebuilds its rows on every change; the old ones are hidden until deleted.
    QWidget* r = nullptr;
    const bool found = QTest::qWaitFor([&] {
      for (QWidget* w : s.screen->findChildren<QWidget*>(code + "Row"))
        if (w->isVisible()) r = w;
      return r != nullptr;
    });
    // Null when no visible row shows up within qWaitFor's default five-second limit.
    return found ? r : nullptr;
  }
  static QString value(Screen& s, const QString& code) {
    for (const SettingModel& m : s.vm->settings)
      if (m.code == code) return m.value;
    // "?" marks a code missing from the model, kept apart from a stored empty value.
    return "?";
  }
  template <typename T>
  static T* dialog(const char* name) {
    T* found = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<T*>(w); d && d->objectName() == name && d->isVisible()) found = d;
    return found;
  }

 private Q_SLOTS:
  void boolTapSwitchesAndAllowsSave() {
    TestEnv env;
    Screen s;
    open(s, "pos");
    auto* save = s.screen->findChild<QPushButton*>("saveButton");
    QVERIFY(!save->isEnabled());  // setup not done yet and nothing changed
    auto* flag = row(s, "show_discount_column")->findChild<QPushButton*>("valueButton");
    // A flag not yet "1" shows the disable text and is off.
    QCOMPARE(flag->text(), translate("disable"));
    QTest::mouseClick(flag, Qt::LeftButton);
    QCOMPARE(value(s, "show_discount_column"), QStringLiteral("1"));
    QTRY_COMPARE(row(s, "show_discount_column")->findChild<QPushButton*>("valueButton")->text(), translate("enable"));
    QVERIFY(save->isEnabled());
    // Anything but "1" turns on.
    s.vm->settings[12].value = "true";
    // Index 12 is asserted to be focus_pos, so a change in list order fails here rather than
    // editing another setting.
    QCOMPARE(s.vm->settings[12].code, QStringLiteral("focus_pos"));
    // The model was changed directly, so the table must be told to rebuild before the row is
    // clicked.
    s.vm->safeNotify();
    QTest::mouseClick(row(s, "focus_pos")->findChild<QPushButton*>("valueButton"), Qt::LeftButton);
    QCOMPARE(value(s, "focus_pos"), QStringLiteral("1"));

    // A tap far down the list keeps the list where it was.
    auto* table = s.screen->findChild<QScrollArea*>("tableSetting");
    QScrollBar* bar = table->verticalScrollBar();
    // The list must be long enough to scroll before the position can be checked.
    QTRY_VERIFY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    const int scrolled = bar->value();
    QTest::mouseClick(row(s, "enable_variant_order")->findChild<QPushButton*>("valueButton"), Qt::LeftButton);
    QTRY_COMPARE(row(s, "enable_variant_order")->findChild<QPushButton*>("valueButton")->text(), translate("enable"));
    QTest::qWait(20);
    QCOMPARE(bar->value(), scrolled);
  }

  void optionEditDialogOffersTheLabelTable() {
    TestEnv env;
    Screen s;
    open(s, "pos");
    QTest::mouseClick(row(s, "price_discount_type")->findChild<QToolButton*>("editButton"), Qt::LeftButton);
    EditSettingDialog* edit = nullptr;
    QTRY_VERIFY((edit = dialog<EditSettingDialog>("editSettingDialog")));
    auto* combo = edit->findChild<QComboBox*>("valueCombo");
    // Four choices; the last one stores "final" and shows the price_discount_off text.
    QCOMPARE(combo->count(), 4);
    QCOMPARE(combo->itemData(3).toString(), QStringLiteral("final"));
    QCOMPARE(combo->itemText(3), translate("price_discount_off"));
    QCOMPARE(combo->currentData().toString(), QStringLiteral("off"));
    combo->setCurrentIndex(2);
    QTest::mouseClick(edit->findChild<QPushButton*>("saveButton"), Qt::LeftButton);
    // Index 2 stores final_price_out, and the row's tooltip then shows the price_discount_final
    // text.
    QCOMPARE(value(s, "price_discount_type"), QStringLiteral("final_price_out"));
    QTRY_COMPARE(row(s, "price_discount_type")->findChild<QLabel*>("valueLabel")->toolTip(),
                 translate("price_discount_final"));
    QVERIFY(s.screen->findChild<QPushButton*>("saveButton")->isEnabled());

    // An empty value starts at the first choice; cancel changes nothing.
    s.vm->settings[10].value = "";
    QTest::mouseClick(row(s, "price_discount_type")->findChild<QToolButton*>("editButton"), Qt::LeftButton);
    QTRY_VERIFY((edit = dialog<EditSettingDialog>("editSettingDialog")));
    QCOMPARE(edit->findChild<QComboBox*>("valueCombo")->currentIndex(), 0);
    QTest::mouseClick(edit->findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
    // Cancel leaves the empty value as it was.
    QCOMPARE(value(s, "price_discount_type"), QString(""));
  }

  void helpAndSecretRows() {
    TestEnv env;
    Screen s;
    open(s, "pos_online");
    QTest::mouseClick(row(s, "shop_api_domain")->findChild<QToolButton*>("helpButton"), Qt::LeftButton);
    QMessageBox* help = nullptr;
    QTRY_VERIFY((help = dialog<QMessageBox>("helpDialog")));
    QCOMPARE(help->informativeText(), translate("shop_api_domain_description"));
    auto* ok = help->findChild<QPushButton*>("helpOkButton");
    // The help box's button reads a plain "OK".
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QTest::mouseClick(ok, Qt::LeftButton);
    QTRY_VERIFY(!dialog<QMessageBox>("helpDialog"));

    // A secret shows a mask and is edited in a password field.
    QCOMPARE(row(s, "shop_api_screct")->findChild<QLabel*>("valueLabel")->toolTip(), QStringLiteral("••••••"));
    // The secret is edited in a password field and saved as typed, unmasked, in the model.
    QTest::mouseClick(row(s, "shop_api_screct")->findChild<QToolButton*>("editButton"), Qt::LeftButton);
    EditSettingDialog* edit = nullptr;
    QTRY_VERIFY((edit = dialog<EditSettingDialog>("editSettingDialog")));
    auto* field = edit->findChild<QLineEdit*>("secretEdit");
    QCOMPARE(field->echoMode(), QLineEdit::Password);
    field->setText("new-secret");
    QTest::mouseClick(edit->findChild<QPushButton*>("saveButton"), Qt::LeftButton);
    QCOMPARE(value(s, "shop_api_screct"), QStringLiteral("new-secret"));
  }

  void startTabFollowsTheModuleSwitches() {
    TestEnv env;
    Screen s;
    open(s, "initial");
    // Looked up again each time because the row is rebuilt after every change.
    auto combo = [&] { return row(s, "default_tab")->findChild<QComboBox*>("startTabCombo"); };
    QCOMPARE(combo()->count(), 2);  // pos app and forum are on by default
    QCOMPARE(value(s, "default_tab"), QStringLiteral("enable_module_pos_app"));
    QCOMPARE(combo()->itemText(0), translate("pos_app"));
    // Switching the chosen module off moves the start tab to the first one left.
    QTest::mouseClick(row(s, "enable_module_pos_app")->findChild<QPushButton*>("valueButton"), Qt::LeftButton);
    // The combo lists only switched-on modules: turning POS off leaves one, and the start tab
    // moves to forum.
    QTRY_COMPARE(combo()->count(), 1);
    QCOMPARE(value(s, "default_tab"), QStringLiteral("enable_module_forum_mobile"));
    QTest::mouseClick(row(s, "enable_module_forum_mobile")->findChild<QPushButton*>("valueButton"), Qt::LeftButton);
    QTRY_COMPARE(combo()->count(), 0);
    // With every module off the combo is empty and selects nothing, but default_tab keeps its last
    // value.
    QCOMPARE(combo()->currentIndex(), -1);
    QCOMPARE(value(s, "default_tab"), QStringLiteral("enable_module_forum_mobile"));
    // setup_done stays "0" in this group.
    QCOMPARE(value(s, "setup_done"), QStringLiteral("0"));
  }
};

POS_TEST(TypeScreenTest)
#include "type_screen_test.moc"
