/*
 * Tests CreateThumbnailViewmodel. It covers the size rule that caps the longer side at 800 while
 * keeping the aspect ratio, and the local file names derived from picture paths or URLs. It also
 * covers the JPEG thumbnails written under thumbs in the app-support folder and batch cropping
 * that drops bad inputs. Finally, it checks advertisement pictures saved byte for byte under advs.
 */
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTest>

#include "config/app_paths.h"
#include "config/async.h"
#include "modules/galleries/viewmodels/create_thumbnail_viewmodel.h"
#include "support/fake_server.h"
#include "support/test_env.h"
#include "support/test_registry.h"

using galleries::CreateThumbnailViewmodel;

namespace {
// Writes a solid picture of the given size and format into the test folder and returns its path.
QString writePicture(const TestEnv& env, const QString& name, QSize size, const char* format) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  const QString path = env.path(name);
  image.save(path, format);
  return path;
}
}  // namespace

// Thumbnails and advertisement pictures kept below the application-support folder.
class CreateThumbnailViewmodelTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void sizeRule_data() {
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QSize>("target");
    // The longer side is scaled to 800 and the other by the same factor: 2000x1000 uses 0.4 and
    // gives 800x400.
    QTest::newRow("wide") << QSize(2000, 1000) << QSize(800, 400);
    QTest::newRow("tall") << QSize(1000, 2000) << QSize(400, 800);
    QTest::newRow("square") << QSize(1000, 1000) << QSize(800, 800);
    // Pictures already within 800 are not enlarged.
    QTest::newRow("small") << QSize(800, 600) << QSize(800, 600);
    // 3 * 800 / 1001 is about 2.4, which becomes 2.
    QTest::newRow("thin") << QSize(1001, 3) << QSize(800, 2);
    // 1001 * 0.5 = 500.5, which rounds to 501.
    QTest::newRow("half rounds up") << QSize(1600, 1001) << QSize(800, 501);
    // 1 * 0.2 would round to 0 but is held at 1.
    QTest::newRow("never below a pixel") << QSize(4000, 1) << QSize(800, 1);
  }
  void sizeRule() {
    QFETCH(QSize, source);
    QFETCH(QSize, target);
    QCOMPARE(CreateThumbnailViewmodel::sizeRule(source), target);
  }

  void fileNames_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("name");
    // png and jpeg names are kept as they are, in any letter case. Other extensions, or none, get
    // .jpg appended. Empty names and dot entries give a null string.
    QTest::newRow("png any case") << "/pics/photo.PNG" << "photo.PNG";
    QTest::newRow("jpeg") << "https://s/app/a.JpEg" << "a.JpEg";
    QTest::newRow("webp") << "https://s/app/photo.webp" << "photo.webp.jpg";
    QTest::newRow("no extension") << "https://s/app/banner" << "banner.jpg";
    QTest::newRow("dot dot") << "https://s/app/.." << QString();
    QTest::newRow("dot") << "/pics/." << QString();
    QTest::newRow("empty") << "https://s/app/" << QString();
  }
  void fileNames() {
    QFETCH(QString, source);
    QFETCH(QString, name);
    QCOMPARE(CreateThumbnailViewmodel::pictureFileName(source), name);
  }

  void thumbnailIsJpegWhateverItsName() {
    TestEnv env;
    const QString source = writePicture(env, QStringLiteral("photo.PNG"), QSize(2000, 1000), "PNG");
    CreateThumbnailViewmodel vm;
    // The result is the thumbnail's name with a resize_ prefix, not its path.
    QCOMPARE(awaitFuture(vm.cropImage(source)), QStringLiteral("resize_photo.PNG"));
    QFile made(AppPaths::appSupportDir() + QStringLiteral("/thumbs/resize_photo.PNG"));
    QVERIFY(made.open(QIODevice::ReadOnly));
    const QByteArray bytes = made.readAll();
    // The file keeps the .PNG name, but its content starts with the JPEG start marker.
    QVERIFY(bytes.startsWith("\xFF\xD8"));  // JPEG
    QCOMPARE(QImage::fromData(bytes).size(), QSize(800, 400));
    // The app-support folder lies inside the test folder, so every write stays within TestEnv.
    QVERIFY2(AppPaths::appSupportDir().startsWith(env.path()), qPrintable(AppPaths::appSupportDir() + " " + env.path()));
  }

  void cropMultipleSkipsBlanksAndFailures() {
    TestEnv env;
    const QString good = writePicture(env, QStringLiteral("a.jpg"), QSize(100, 50), "JPEG");
    QFile junk(env.path(QStringLiteral("junk.jpg")));
    junk.open(QIODevice::WriteOnly);
    junk.write("not a picture");
    junk.close();
    CreateThumbnailViewmodel vm;
    const QStringList names =
        awaitFuture(vm.cropMultiple({good, QStringLiteral("   "), env.path(QStringLiteral("missing.jpg")), junk.fileName()}));
    QCOMPARE(names, QStringList({QStringLiteral("resize_a.jpg")}));
    QVERIFY(!QFile::exists(AppPaths::appSupportDir() + QStringLiteral("/thumbs/resize_junk.jpg")));
    // Bytes that do not decode are returned unchanged by the resize helper.
    QCOMPARE(CreateThumbnailViewmodel::_resizeImageBytes("not a picture"), QByteArray("not a picture"));
  }

  void advertisementPictureIsWrittenAsFetched() {
    TestEnv env;
    FakeServer server;
    server.reply(QStringLiteral("/app/Banner.PNG"), 200, "RAW-BYTES");
    // Another host than the file server: fetched without a token.
    const QString path = awaitFuture(CreateThumbnailViewmodel::saveImageAdv(server.baseUrl() + "/app/Banner.PNG"));
    // The picture is saved under advs with the URL's last segment, keeping its case and getting no
    // .jpg suffix.
    QCOMPARE(path, AppPaths::appSupportDir() + QStringLiteral("/advs/Banner.PNG"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("RAW-BYTES"));

    server.reply(QStringLiteral("/app/gone.png"), 404, "");
    // A 404 reply gives a null path, and so does a URL ending in a dot-dot segment.
    QVERIFY(awaitFuture(CreateThumbnailViewmodel::saveImageAdv(server.baseUrl() + "/app/gone.png")).isNull());
    QVERIFY(awaitFuture(CreateThumbnailViewmodel::saveImageAdv(server.baseUrl() + "/app/..")).isNull());
  }
};

POS_TEST(CreateThumbnailViewmodelTest)
#include "create_thumbnail_viewmodel_test.moc"
