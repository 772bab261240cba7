#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

#include "modules/pos/widgets/key_timing.h"
#include "support/test_registry.h"

class KeyTimingTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // The gap between two keys: by the window system's stamps when both carry one (the X
  // server's 32-bit time wraps after 49 days), else by the moments they were handled.
  void gapBetweenTwoKeys_data() {
    QTest::addColumn<quint64>("earlierStamp");
    QTest::addColumn<qint64>("earlierHandled");
    QTest::addColumn<quint64>("stamp");
    QTest::addColumn<qint64>("handled");
    QTest::addColumn<qint64>("gap");
    QTest::newRow("stamped, handled late") << quint64(5000) << qint64(100) << quint64(5003) << qint64(1100) << qint64(3);
    QTest::newRow("across the 32-bit wrap") << quint64(0xfffffffe) << qint64(100) << quint64(2) << qint64(104) << qint64(4);
    QTest::newRow("stamps past 32 bits") << quint64(0x100000000) << qint64(0) << quint64(0x100000023) << qint64(0) << qint64(35);
    QTest::newRow("the later one unstamped") << quint64(5000) << qint64(100) << quint64(0) << qint64(140) << qint64(40);
    QTest::newRow("neither stamped") << quint64(0) << qint64(100) << quint64(0) << qint64(103) << qint64(3);
  }
  void gapBetweenTwoKeys() {
    QFETCH(quint64, earlierStamp);
    QFETCH(qint64, earlierHandled);
    QFETCH(quint64, stamp);
    QFETCH(qint64, handled);
    QFETCH(qint64, gap);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_0, Qt::NoModifier, QStringLiteral("0"));
    key.setTimestamp(stamp);
    QCOMPARE(KeyMoment::of(&key, handled).since(KeyMoment{earlierStamp, earlierHandled}), gap);
  }

  // On time, the pause times out after its interval; late (the program was busy), it
  // first gives the waiting input a turn, and a key handled then restarts it.
  void aLatePauseLetsWaitingKeysInFirst() {
    KeyPauseTimer pause(35, nullptr);
    QSignalSpy timeouts(&pause, &KeyPauseTimer::timeout);
    pause.start();
    QTRY_COMPARE(timeouts.size(), 1);

    pause.start();
    QThread::msleep(120);  // busy: the time-out falls due meanwhile, before the key comes
    int timeoutsBeforeTheKey = -1;
    QTimer::singleShot(1, Qt::PreciseTimer, &pause, [&] {
      timeoutsBeforeTheKey = int(timeouts.size());
      pause.start();  // its owner restarts it for the key
    });
    QTRY_COMPARE(timeouts.size(), 2);
    QCOMPARE(timeoutsBeforeTheKey, 1);
  }
};

POS_TEST(KeyTimingTest)
#include "key_timing_test.moc"
