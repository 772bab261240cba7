/*
 * Checks the language screen reached through the settings routes. The first case replaces
 * LanguageScreen::exitHandler to record exit codes, changes the locale, saves and accepts the
 * reboot dialog; since the handler is shared static state, the case puts back one that calls
 * QCoreApplication::exit. The second case points Preferences at a path whose folder cannot be made
 * and expects an error snack bar and no dialog. rebootDialog looks the dialog up among visible
 * top-level windows by object name.
 */
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include "config/preferences.h"
#include "config/translations.h"
#include "modules/settings/settings_routes.h"
#include "modules/settings/views/language_screen.h"
#include "support/test_env.h"
#include "support/test_registry.h"
#include "ui/navigator.h"
#include "ui/snack_bar.h"

using namespace settings;

// The language screen: its save button, the stored values and the reboot dialog.
class LanguageScreenTest : public QObject {
  Q_OBJECT

  static QDialog* rebootDialog() {
    // Only a visible window counts, so a closed dialog not yet deleted is not found.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "rebootDialog" && w->isVisible()) return qobject_cast<QDialog*>(w);
    return nullptr;
  }

 private Q_SLOTS:
  void saveWaitsForAChangeThenOffersTheRestart() {
    TestEnv env;
    Preferences::instance().setValue("language", "vi");
    QList<int> exits;
    // Records codes instead of quitting the test run; restored at the end of the case.
    LanguageScreen::exitHandler() = [&exits](int code) { exits << code; };
    Navigator nav(SettingsRoutes::routes());
    nav.resize(600, 500);
    nav.show();
    nav.pushNamed("/language");
    QWidget* screen = nav.topPage()->screen();
    auto* language = screen->findChild<QComboBox*>("languageCombo");
    auto* locale = screen->findChild<QComboBox*>("localeCombo");
    auto* save = screen->findChild<QPushButton*>("saveButton");
    // Two languages and three locales are offered.
    QCOMPARE(language->count(), 2);
    QCOMPARE(locale->count(), 3);
    // No stored locale: "en_US" is selected.
    QTRY_COMPARE(locale->currentData().toString(), QStringLiteral("en_US"));
    QCOMPARE(language->currentData().toString(), QStringLiteral("vi"));
    QVERIFY(!save->isEnabled());
    Q_EMIT locale->activated(locale->findData("zh_CN"));
    // Save follows whether the choice differs from the stored values: going back to en_US disables
    // it again.
    QVERIFY(save->isEnabled());
    Q_EMIT locale->activated(locale->findData("en_US"));
    QVERIFY(!save->isEnabled());
    Q_EMIT locale->activated(locale->findData("zh_CN"));

    QTest::mouseClick(save, Qt::LeftButton);
    QTRY_VERIFY(rebootDialog());
    // Saving a locale keeps the stored language and writes the new locale.
    QCOMPARE(Preferences::instance().text("language"), QStringLiteral("vi"));
    QCOMPARE(Preferences::instance().text("locale"), QStringLiteral("zh_CN"));
    // The saved choice now matches the stored one, so there is nothing left to save.
    QVERIFY(!save->isEnabled());
    QTest::mouseClick(rebootDialog()->findChild<QPushButton*>("agreeButton"), Qt::LeftButton);
    // The exit is not called inside the click; it arrives later with code 0.
    QVERIFY(exits.isEmpty());
    QTRY_COMPARE(exits, QList<int>{0});
    LanguageScreen::exitHandler() = [](int code) { QCoreApplication::exit(code); };
  }

  void failedWriteShowsAnErrorInsteadOfTheDialog() {
    TestEnv env;
    // The preferences' folder cannot be made: a file stands in its place.
    QFile blocker(env.path("blocked"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Preferences::setFilePath(env.path("blocked/preferences.ini"));
    Navigator nav(SettingsRoutes::routes());
    nav.resize(600, 500);
    nav.show();
    nav.pushNamed("/language");
    QWidget* screen = nav.topPage()->screen();
    auto* language = screen->findChild<QComboBox*>("languageCombo");
    // With no stored language, "en" is shown.
    QTRY_COMPARE(language->currentData().toString(), QStringLiteral("en"));
    Q_EMIT language->activated(language->findData("vi"));
    QTest::mouseClick(screen->findChild<QPushButton*>("saveButton"), Qt::LeftButton);
    // The error bar is checked without waiting, so it is shown during the click itself.
    const auto bars = SnackBar::visibleIn(&nav);
    QCOMPARE(bars.size(), 1);
    QVERIFY(!bars.first()->isSuccess());
    QCOMPARE(bars.first()->text(), translate("language_save_error"));
    // Gives a wrongly opened dialog time to appear before its absence is checked.
    QTest::qWait(20);
    QVERIFY(!rebootDialog());
    // Nothing was stored: the choice can be saved again.
    QVERIFY(screen->findChild<QPushButton*>("saveButton")->isEnabled());
  }
};

POS_TEST(LanguageScreenTest)
#include "language_screen_test.moc"
