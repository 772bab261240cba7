/*
 * Drives the About page inside a settings navigator and checks the links its tiles open. The first
 * case swaps the https handler for a LinkRecorder, so clicks are recorded instead of opening a
 * browser, and compares the URLs with ones built from the install's community address. The second
 * case leaves that address unset and expects a single error snack bar.
 */
#include <QDesktopServices>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include "config/translations.h"
#include "modules/settings/settings_routes.h"
#include "support/test_env.h"
#include "support/test_registry.h"
#include "ui/navigator.h"
#include "ui/snack_bar.h"

// Records the links the About page opens instead of starting a browser.
class LinkRecorder : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> opened;
 public Q_SLOTS:
  // Appends in click order, so index 0 holds the privacy-policy link and index 1 the website link.
  void open(const QUrl& url) { opened << url; }
};

class AboutScreenTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void linksAreBuiltFromTheCommunityAddress() {
    TestEnv env;
    env.setInstallSettings({{"community_server_url", "https://community.example.test/"}});
    LinkRecorder recorder;
    // Must be set before the clicks and removed before the test ends, or other tests' https links
    // would also land in this recorder.
    QDesktopServices::setUrlHandler("https", &recorder, "open");
    Navigator nav(SettingsRoutes::routes());
    nav.resize(600, 700);
    nav.show();
    nav.pushNamed("/abouts");
    QWidget* screen = nav.topPage()->screen();
    QTest::mouseClick(screen->findChild<QPushButton*>("privacy_policyTile"), Qt::LeftButton);
    QTest::mouseClick(screen->findChild<QPushButton*>("websiteTile"), Qt::LeftButton);
    QDesktopServices::unsetUrlHandler("https");
    // The URL is compared in FullyEncoded form, so the translated prefix is percent-encoded the
    // same way before it is joined in.
    const QString prefix = QString::fromLatin1(QUrl::toPercentEncoding(translate("post_prefix")));
    QCOMPARE(recorder.opened.size(), 2);
    QCOMPARE(recorder.opened[0].toString(QUrl::FullyEncoded),
             "https://community.example.test/" + prefix + "/privacy-policy-korbi-community/2601");
    // The website tile opens the bare address: the trailing slash in the setting does not appear
    // in the result.
    QCOMPARE(recorder.opened[1].toString(), QStringLiteral("https://community.example.test"));
  }

  void withoutAnAddressTheLinkFails() {
    TestEnv env;
    Navigator nav(SettingsRoutes::routes());
    nav.resize(600, 700);
    nav.show();
    nav.pushNamed("/abouts");
    QTest::mouseClick(nav.topPage()->screen()->findChild<QPushButton*>("terms_of_useTile"), Qt::LeftButton);
    const auto bars = SnackBar::visibleIn(&nav);
    QCOMPARE(bars.size(), 1);
    QCOMPARE(bars.first()->text(), translate("could_not_open_link"));
  }
};

POS_TEST(AboutScreenTest)
#include "about_screen_test.moc"
