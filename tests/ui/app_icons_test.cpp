#include <QImage>
#include <QTest>

#include "support/test_registry.h"
#include "ui/app_icons.h"

// Icons drawn as filled shapes leave paint on their picture; each icon is drawn once.
class AppIconsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void filledShapesArePainted_data() {
    QTest::addColumn<int>("icon");
    QTest::newRow("filter") << int(AppIcon::Filter);
    QTest::newRow("play store") << int(AppIcon::PlayStore);
  }
  void filledShapesArePainted() {
    QFETCH(int, icon);
    const QImage image = AppIcons::pixmap(AppIcon(icon), Qt::black, 24).toImage();
    int painted = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qAlpha(image.pixel(x, y)) > 128) ++painted;
    QVERIFY2(painted > 24, qPrintable(QStringLiteral("%1 painted pixels").arg(painted)));
  }

  void drawnOnceAndFinished() {
    const QPixmap first = AppIcons::pixmap(AppIcon::ChevronDown, QColor(0x61, 0x61, 0x61), 20);
    QVERIFY(!first.paintingActive());
    QCOMPARE(AppIcons::pixmap(AppIcon::ChevronDown, QColor(0x61, 0x61, 0x61), 20).cacheKey(), first.cacheKey());
    // Another colour, size or density is its own picture.
    QVERIFY(AppIcons::pixmap(AppIcon::ChevronDown, Qt::red, 20).cacheKey() != first.cacheKey());
    QVERIFY(AppIcons::pixmap(AppIcon::ChevronDown, QColor(0x61, 0x61, 0x61), 24).cacheKey() != first.cacheKey());
    const QPixmap sharp = AppIcons::pixmap(AppIcon::ChevronDown, QColor(0x61, 0x61, 0x61), 20, 2.0);
    QCOMPARE(sharp.size(), QSize(40, 40));
    QCOMPARE(sharp.devicePixelRatio(), 2.0);
    // A caller painting on its copy leaves the shared picture alone.
    QPixmap copy = first;
    copy.fill(Qt::black);
    QVERIFY(AppIcons::pixmap(AppIcon::ChevronDown, QColor(0x61, 0x61, 0x61), 20).toImage() != copy.toImage());
    QCOMPARE(AppIcons::icon(AppIcon::Edit, Qt::blue).cacheKey(), AppIcons::icon(AppIcon::Edit, Qt::blue).cacheKey());
  }

  // The photo library icon once fell through into the cloud's drawing.
  void photoLibraryIsNotACloud() {
    QVERIFY(AppIcons::pixmap(AppIcon::PhotoLibrary, Qt::black, 24, 1).toImage() !=
            AppIcons::pixmap(AppIcon::Cloud, Qt::black, 24, 1).toImage());
  }
};

POS_TEST(AppIconsTest)
#include "app_icons_test.moc"
