#include <QImage>
#include <QTest>

#include "support/test_registry.h"
#include "ui/app_icons.h"

// Icons drawn as filled shapes: each must leave paint on its picture.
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
};

POS_TEST(AppIconsTest)
#include "app_icons_test.moc"
