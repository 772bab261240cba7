/*
 * Drives the POS setting screens through a Navigator built from PosSettingRoutes. The flow runs
 * from the list at /pos-setting, through the create or edit form pushed above it, to the list
 * reloading when the form closes. Widgets are found by object name inside the top page's screen,
 * so every check depends on those names. The window is shown first because the list loads only
 * after its first frame, and QTRY_ checks wait for the loaded cards.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "config/sql.h"
#include "config/translations.h"
#include "modules/pos/settings/pos_setting_routes.h"
#include "modules/pos/settings/viewmodels/add_view_model.h"
#include "support/test_env.h"
#include "support/test_registry.h"
#include "ui/loading_button.h"
#include "ui/navigator.h"
#include "ui/snack_bar.h"

namespace {
// Only the current top page's screen is searched, so after a push or pop the same name resolves to
// a widget on the other page.
template <typename T>
T* find(Navigator& nav, const QString& name) {
  return nav.topPage()->screen()->findChild<T*>(name);
}

// The list in a shown window; it loads after its first frame.
void openList(Navigator& nav) {
  nav.resize(700, 600);
  nav.show();
  nav.pushNamed("/pos-setting");
}

// Each card's subtitle reads value, type in parentheses, a newline, then the description; an empty
// description gives "8 (number)\n".
QStringList cardTexts(Navigator& nav) {
  QStringList out;
  for (QLabel* l : nav.topPage()->screen()->findChildren<QLabel*>("settingSubtitle")) out << l->text();
  return out;
}
}  // namespace

class PosSettingRoutesTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void emptyListThenCreateAndReload() {
    TestEnv env;
    Navigator nav(PosSettingRoutes::routes());
    openList(nav);
    auto* empty = find<QLabel>(nav, "emptyLabel");
    QTRY_VERIFY(empty->isVisible());
    QCOMPARE(empty->text(), QStringLiteral("Chưa có cấu hình nào."));

    find<QPushButton>(nav, "createButton")->click();
    // Depth 2 means the form sits above the list; on create, the button says save and the title
    // field is editable.
    QCOMPARE(nav.depth(), 2);
    QCOMPARE(find<LoadingButton>(nav, "saveButton")->label(), translate("save"));
    QVERIFY(find<QLineEdit>(nav, "titleLineEdit")->isEnabled());
    // Enter walks the fields: title, value, description.
    nav.activateWindow();
    // Focus moves between fields only in an active window, so the test waits for activation before
    // pressing Return.
    QVERIFY(QTest::qWaitForWindowActive(&nav));
    auto* title = find<QLineEdit>(nav, "titleLineEdit");
    auto* value = find<QLineEdit>(nav, "valueLineEdit");
    title->setFocus();
    QTest::keyClicks(title, "tax_rate");
    QTest::keyClick(title, Qt::Key_Return);
    QVERIFY(value->hasFocus());
    // The value is typed with spaces around it, yet the card later reads "8 (number)", without
    // them.
    QTest::keyClicks(value, " 8 ");
    QTest::keyClick(value, Qt::Key_Return);
    QVERIFY(find<QPlainTextEdit>(nav, "descriptionTextEdit")->hasFocus());

    // While the view model saves, the button is disabled and says so.
    auto* vm = ViewModelScope::lookup<pos_settings::AddViewModel>(nav.topPage()->screen());
    vm->setLoading(true);
    QVERIFY(!find<QPushButton>(nav, "saveButton")->isEnabled());
    QCOMPARE(find<LoadingButton>(nav, "saveButton")->label(), translate("saving"));
    QVERIFY(find<QWidget>(nav, "btnLoading")->isVisible());
    vm->setLoading(false);
    // Index 1 of the type combo is the one that shows as "number" on the saved card.
    find<QComboBox>(nav, "typeComboBox")->setCurrentIndex(1);
    find<QPushButton>(nav, "saveButton")->click();

    // Saved and closed; the list reads the table again.
    QCOMPARE(nav.depth(), 1);
    // The wait lets the reloaded list finish reading before its cards are compared.
    QTRY_COMPARE(cardTexts(nav), QStringList{"8 (number)\n"});
    QCOMPARE(find<QLabel>(nav, "settingTitle")->text(), QStringLiteral("tax_rate"));
  }

  void editSavesIntoTheSameRowAndCloseAlwaysReloads() {
    TestEnv env;
    // The first row inserted gets id 1, which the later value check after the edit relies on.
    Sql::exec("INSERT INTO pos_settings (name, value, type, description) VALUES ('currency', 'VND', 'string', 'Tiền')");
    Navigator nav(PosSettingRoutes::routes());
    openList(nav);
    QTRY_COMPARE(cardTexts(nav), QStringList{"VND (string)\nTiền"});

    find<QToolButton>(nav, "editButton")->click();
    QCOMPARE(nav.depth(), 2);
    auto* title = find<QLineEdit>(nav, "titleLineEdit");
    // On edit the title is filled in and locked, and the button says update; saving must change
    // row 1 in place and keep the count at 1.
    QVERIFY(!title->isEnabled());
    QCOMPARE(title->text(), QStringLiteral("currency"));
    QCOMPARE(find<QPlainTextEdit>(nav, "descriptionTextEdit")->toPlainText(), QStringLiteral("Tiền"));
    QCOMPARE(find<LoadingButton>(nav, "saveButton")->label(), translate("update"));
    auto* value = find<QLineEdit>(nav, "valueLineEdit");
    value->setText("USD");
    find<QPushButton>(nav, "saveButton")->click();
    QCOMPARE(nav.depth(), 1);
    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_settings").toInt(), 1);
    QCOMPARE(Sql::scalar("SELECT value FROM pos_settings WHERE id = 1").toString(), QStringLiteral("USD"));
    QTRY_COMPARE(cardTexts(nav), QStringList{"USD (string)\nTiền"});

    // Closed without saving: the list still reloads (here it finds a row added meanwhile).
    find<QPushButton>(nav, "createButton")->click();
    // The row is inserted while the form is open, so only a reload on pop can show it; the newer
    // tax row's card comes first.
    Sql::exec("INSERT INTO pos_settings (name, value, type) VALUES ('tax', '8', 'number')");
    nav.pop();
    QTRY_COMPARE(cardTexts(nav), (QStringList{"8 (number)\n", "USD (string)\nTiền"}));
  }

  void refusedAndFailedSavesKeepTheForm() {
    TestEnv env;
    // This row makes "currency" a taken name for the check further down.
    Sql::exec("INSERT INTO pos_settings (name, value) VALUES ('currency', 'VND')");
    Navigator nav(PosSettingRoutes::routes());
    openList(nav);
    find<QPushButton>(nav, "createButton")->click();
    auto* title = find<QLineEdit>(nav, "titleLineEdit");
    auto* titleError = find<QLabel>(nav, "titleErrorLabel");
    auto* save = find<QPushButton>(nav, "saveButton");
    find<QLineEdit>(nav, "valueLineEdit")->setText("x");

    // Blanks only: refused by the form, nothing stored.
    title->setText("   ");
    // Three spaces count as blank, so the required error shows and the form stays at depth 2.
    save->click();
    QCOMPARE(nav.depth(), 2);
    QVERIFY(titleError->isVisible());
    QCOMPARE(titleError->text(), translate("required"));

    // A taken name is shown while typing and refused.
    title->setText("currency");
    // The taken-name error appears from setText alone, before any click on save.
    QCOMPARE(titleError->text(), translate("name_exists"));
    save->click();
    QCOMPARE(nav.depth(), 2);

    // A database that refuses the save: its message, and the form stays.
    title->setText("tax");
    QVERIFY(!titleError->isVisible());
    // With the table dropped, the save fails in the database: one error snack bar whose text
    // starts with the save_error message, the button enabled again and the typed title kept.
    Sql::exec("DROP TABLE pos_settings");
    save->click();
    QCOMPARE(nav.depth(), 2);
    const auto bars = SnackBar::visibleIn(nav.window());
    QCOMPARE(bars.size(), 1);
    QVERIFY(!bars.first()->isSuccess());
    QVERIFY(bars.first()->text().startsWith(translate("save_error")));
    QVERIFY(save->isEnabled());
    QCOMPARE(title->text(), QStringLiteral("tax"));
  }
};

POS_TEST(PosSettingRoutesTest)
#include "pos_setting_routes_test.moc"
