/*
 * Tests ResizableLeftMenu. Dragging resizes the bar within its limits, the close button is enabled
 * only when a close callback is given, and each button pushes its route on the enclosing
 * Navigator. drag sends a press, a horizontal move and a release straight to one widget, so no
 * real pointer is involved.
 */
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>

#include "modules/pos/layouts/resizable_left_menu.h"
#include "support/test_env.h"
#include "support/test_registry.h"
#include "ui/navigator.h"

namespace {
void drag(QWidget* on, int dx) {
  const QPointF start(10, 10);
  // The global position is derived from the same start point, so local and global coordinates
  // agree in every event.
  const QPointF global = on->mapToGlobal(start);
  QMouseEvent press(QEvent::MouseButtonPress, start, global, Qt::LeftButton, Qt::LeftButton, {});
  QApplication::sendEvent(on, &press);
  // The move is caused by no button but reports the left button as held, as in a real drag.
  QMouseEvent move(QEvent::MouseMove, start + QPointF(dx, 0), global + QPointF(dx, 0), Qt::NoButton, Qt::LeftButton, {});
  QApplication::sendEvent(on, &move);
  QMouseEvent release(QEvent::MouseButtonRelease, start + QPointF(dx, 0), global + QPointF(dx, 0), Qt::LeftButton,
                      Qt::NoButton, {});
  QApplication::sendEvent(on, &release);
}
}  // namespace

class ResizableLeftMenuTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void dragIsClampedToTheLimits() {
    TestEnv env;
    ResizableLeftMenu bar;
    bar.resize(50, 600);
    bar.show();
    // The bar starts at its 50 minimum, and a drag of +200 stops at the 100 maximum.
    QCOMPARE(bar.barWidth(), 50.0);
    drag(&bar, 200);
    QCOMPARE(bar.barWidth(), 100.0);
    // The widget's own width follows barWidth later, so it is awaited.
    QTRY_COMPARE(bar.width(), 100);
    // A drag that starts on a button also resizes: 100 - 30 = 70.
    drag(bar.buttons().first(), -30);  // over a button too
    QCOMPARE(bar.barWidth(), 70.0);
    // A drag of -500 is clamped at the 50 minimum.
    drag(&bar, -500);
    QCOMPARE(bar.barWidth(), 50.0);
  }

  void closeButtonNeedsOnClose() {
    TestEnv env;
    ResizableLeftMenu plain;
    QVERIFY(!plain.closeButton()->isEnabled());
    int closed = 0;
    // Given a callback, the close button is enabled, and one click calls the callback once.
    ResizableLeftMenu owned(50, 100, [&] { ++closed; });
    QVERIFY(owned.closeButton()->isEnabled());
    owned.closeButton()->click();
    QCOMPARE(closed, 1);
  }

  void buttonsPushTheirRoutes() {
    TestEnv env;
    RouteTable routes;
    routes.insert("/host", [](RouteContext&) -> QWidget* { return new ResizableLeftMenu; });
    // Each button's target route is registered with a plain label, so every push succeeds.
    for (const char* name : {"/pos-product-add", "/pos-product", "/pos-stock-add", "/pos-stock", "/pos-action", "/settings"})
      routes.insert(name, [](RouteContext&) -> QWidget* { return new QLabel; });
    Navigator nav(routes);
    nav.pushNamed("/host");
    auto* bar = qobject_cast<ResizableLeftMenu*>(nav.topPage()->screen());
    QStringList pushed;
    for (QToolButton* button : bar->buttons()) {
      button->click();
      // Popping after each click puts the host back on top for the next button.
      pushed << nav.topPage()->routeName();
      nav.pop();
    }
    QCOMPARE(pushed, (QStringList{"/pos-product-add", "/pos-product", "/pos-stock-add", "/pos-stock", "/pos-action",
                                  "/settings"}));
    QCOMPARE(bar->buttons().first()->toolTip(), QStringLiteral("Tạo Sản phẩm"));
  }
};

POS_TEST(ResizableLeftMenuTest)
#include "resizable_left_menu_test.moc"
