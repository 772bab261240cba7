/*
 * Tests the gallery route and the token-authenticated picture widget against fake servers. The
 * first test opens a three-picture gallery at a given page and checks that only that page's
 * picture is fetched. It then closes the gallery with its button and reopens it without an index.
 * The second test makes the file server refuse the picture and expects the widget to end in its
 * broken state, with the broken-picture child visible.
 */
#include <QImage>
#include <QBuffer>
#include <QTest>
#include <QToolButton>

#include "config/secure_store.h"
#include "modules/galleries/galleries_routes.h"
#include "modules/galleries/views/gallery_view.h"
#include "modules/galleries/widgets/token_image.h"
#include "modules/galleries/widgets/zoom_image.h"
#include "support/fake_server.h"
#include "support/test_env.h"
#include "support/test_registry.h"
#include "ui/navigator.h"

namespace {
// Encodes a 40 by 30 red image as PNG bytes in memory. The fake server hands out these bytes for
// every picture.
QByteArray pngBytes() {
  QImage image(40, 30, QImage::Format_RGB32);
  image.fill(Qt::red);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}
}  // namespace

// The picture pager route and the file-server picture element.
class GalleriesRoutesTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void galleryOpensAtTheGivenPage() {
    TestEnv env;
    FakeServer pictures;
    pictures.setHandler([](const FakeServer::Request&) { return FakeServer::Response{200, pngBytes(), "image/png"}; });
    Navigator nav(GalleriesRoutes::routes());
    nav.resize(800, 600);
    nav.show();
    // This page is pushed with an empty list only so that a page lies under the one tested,
    // letting the close button pop back to it.
    nav.pushNamed(QStringLiteral("/gallery"), {{"images", QStringList()}});  // a first page, so the next can close
    const QStringList images{pictures.baseUrl() + "/1.png", pictures.baseUrl() + "/2.png", pictures.baseUrl() + "/3.png"};
    // initialIndex 2 selects the third URL, /3.png.
    nav.pushNamed(QStringLiteral("/gallery"), {{"images", images}, {"initialIndex", 2}});
    auto* gallery = qobject_cast<galleries::GalleryView*>(nav.topPage()->screen());
    QVERIFY(gallery);
    QCOMPARE(gallery->currentIndex(), 2);
    QTRY_VERIFY(gallery->page(2)->findChild<galleries::ZoomImage*>());
    // Pages are loaded lazily: there is one request, and it is for the shown page.
    QCOMPARE(pictures.requests().size(), 1);  // only the page shown was fetched
    QCOMPARE(pictures.lastRequest().path, QStringLiteral("/3.png"));

    const int depth = nav.depth();
    QTest::mouseClick(gallery->closeButton(), Qt::LeftButton);
    // Closing pops exactly one page.
    QCOMPARE(nav.depth(), depth - 1);

    // A null initialIndex falls back to the first page.
    nav.pushNamed(QStringLiteral("/gallery"), {{"images", images}, {"initialIndex", QVariant()}});
    QCOMPARE(qobject_cast<galleries::GalleryView*>(nav.topPage()->screen())->currentIndex(), 0);
  }

  void refusedPictureShowsTheBrokenIcon() {
    TestEnv env;
    FakeServer files;
    // The token endpoint always succeeds, but every other path answers 401, so the picture is
    // refused even with a fresh token.
    files.setHandler([](const FakeServer::Request& r) {
      if (r.path == QLatin1String("/oauth/token")) return FakeServer::Response{200, R"({"access_token": "new"})"};
      return FakeServer::Response{401, R"({"message": "Unauthenticated."})"};
    });
    env.setInstallSettings({{"file_server_url", files.baseUrl()}, {"file_client_id", "id"}, {"file_client_secret", "secret"}});
    // A stored token whose expiry lies far in the future, so it is tried first.
    SecureStore::instance().write(QStringLiteral("token_client"), R"({"access_token": "old", "expires_at": 9999999999})");
    galleries::TokenImage image(files.baseUrl() + "/app/x.jpg");
    image.resize(300, 200);
    image.show();
    // The widget reports Loading right after construction, before the event loop has run.
    QCOMPARE(image.state(), galleries::TokenImage::State::Loading);
    QTRY_COMPARE(image.state(), galleries::TokenImage::State::Broken);
    QVERIFY(image.findChild<QWidget*>(QStringLiteral("brokenPicture"))->isVisible());
  }
};

POS_TEST(GalleriesRoutesTest)
#include "galleries_routes_test.moc"
