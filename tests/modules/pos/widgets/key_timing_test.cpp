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
  // Under 35 ms is a scanner's pace; a gap below zero (a clock that stepped back) is a pause.
  void gapBetweenTwoKeys_data() {
    QTest::addColumn<quint64>("earlierStamp");
    QTest::addColumn<qint64>("earlierHandled");
    QTest::addColumn<quint64>("stamp");
    QTest::addColumn<qint64>("handled");
    QTest::addColumn<qint64>("gap");
    QTest::addColumn<bool>("scannerPace");
    QTest::newRow("stamped, handled late") << quint64(5000) << qint64(100) << quint64(5003) << qint64(1100) << qint64(3) << true;
    QTest::newRow("across the 32-bit wrap") << quint64(0xfffffffe) << qint64(100) << quint64(2) << qint64(104) << qint64(4) << true;
    QTest::newRow("stamps past 32 bits") << quint64(0x100000000) << qint64(0) << quint64(0x100000023) << qint64(0) << qint64(35) << false;
    QTest::newRow("the later one unstamped") << quint64(5000) << qint64(100) << quint64(0) << qint64(140) << qint64(40) << false;
    QTest::newRow("neither stamped") << quint64(0) << qint64(100) << quint64(0) << qint64(103) << qint64(3) << true;
    QTest::newRow("same millisecond") << quint64(5000) << qint64(100) << quint64(5000) << qint64(100) << qint64(0) << true;
    QTest::newRow("handling clock stepped back") << quint64(0) << qint64(100) << quint64(0) << qint64(97) << qint64(-3) << false;
    QTest::newRow("stamp before the earlier one") << quint64(5000) << qint64(100) << quint64(4999) << qint64(101) << qint64(-1) << false;
  }
  void gapBetweenTwoKeys() {
    QFETCH(quint64, earlierStamp);
    QFETCH(qint64, earlierHandled);
    QFETCH(quint64, stamp);
    QFETCH(qint64, handled);
    QFETCH(qint64, gap);
    QFETCH(bool, scannerPace);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_0, Qt::NoModifier, QStringLiteral("0"));
    key.setTimestamp(stamp);
    const KeyMoment moment = KeyMoment::of(&key, handled);
    const KeyMoment earlier{earlierStamp, earlierHandled};
    QCOMPARE(moment.since(earlier), gap);
    QCOMPARE(moment.isScannerPaceAfter(earlier), scannerPace);
  }

  // Which presses are a held key's repeats, played as each platform gives them: steps
  // "p|P|r|R key stamp handled" (P and R flagged as a repeat by the platform); `repeats`
  // has an r for each press read as a repeat and an n for a new press.
  void aRepeatIsAHeldKeys_data() {
    QTest::addColumn<bool>("x");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("repeats");
    const QStringList heldOnX{"p a 1000 1000", "R a 1100 1100", "P a 1100 1100", "R a 1133 1133",
                              "P a 1133 1133", "R a 1166 1166", "P a 1166 1166", "r a 1180 1180"};
    QTest::newRow("X: held, 100 ms delay, 33 ms repeats") << true << heldOnX << "nrrr";
    QTest::newRow("X: held, 660 ms delay") << true << QStringList{"p a 1000 1000", "R a 1660 1660", "P a 1660 1660"} << "nr";
    // Qt read the release before the server's press was in its queue: nothing flagged.
    QTest::newRow("X: held, the first repeat unflagged")
        << true << QStringList{"p a 1000 1000", "r a 1500 1500", "p a 1500 1500", "R a 1530 1530", "P a 1530 1530"} << "nrr";
    QTest::newRow("X: a person's key pressed again") << true << QStringList{"p a 1000 1000", "r a 1080 1080", "p a 1150 1150"} << "nn";
    // A scanner's "000": each key pressed again in the same millisecond as its release.
    const QStringList tripled{"p 0 1000 1000", "R 0 1000 1000", "P 0 1000 1000", "R 0 1000 1000", "P 0 1000 1000",
                              "r 0 1001 1001", "p 1 1001 1001"};
    QTest::newRow("X: a scanner's tripled character") << true << tripled << "nnnn";
    QTest::newRow("X: doubled character, program busy between")
        << true << QStringList{"p 0 1000 1000", "R 0 1003 1400", "P 0 1003 1400"} << "nn";
    QTest::newRow("X: doubled character, unflagged") << true << QStringList{"p 0 1000 1000", "r 0 1004 1004", "p 0 1008 1008"} << "nn";
    QTest::newRow("X: a flagged press stamped before its key went down")
        << true << QStringList{"p a 1000 1000", "R a 990 1100", "P a 990 1100"} << "nr";
    QTest::newRow("X: the key held since before the window had it") << true << QStringList{"P a 1000 1000"} << "r";
    // Qt's Wayland client repeats a held key itself, every repeat stamped with the press's time.
    QTest::newRow("Wayland: repeats stamped with the press's time")
        << false << QStringList{"p a 1000 1000", "R a 1000 1100", "P a 1000 1100", "R a 1000 1130", "P a 1000 1130"}
        << "nrr";
    QTest::newRow("Wayland: a key pressed again") << false << QStringList{"p a 1000 1000", "r a 1010 1010", "p a 1012 1012"} << "nn";
  }
  void aRepeatIsAHeldKeys() {
    QFETCH(bool, x);
    QFETCH(QStringList, steps);
    QFETCH(QString, repeats);
    KeyRepeats::playAs(x ? KeyRepeats::Platform::X : KeyRepeats::Platform::FlagsHeldKeysOnly);
    KeyRepeats keys;
    QString read;
    for (const QString& step : steps) {
      const QStringList parts = step.split(' ');
      const QChar kind = parts[0][0];
      const bool press = kind.toLower() == QLatin1Char('p');
      QKeyEvent key(press ? QEvent::KeyPress : QEvent::KeyRelease, parts[1][0].toUpper().unicode(), Qt::NoModifier,
                    parts[1], kind.isUpper());
      key.setTimestamp(parts[2].toULongLong());
      const KeyMoment moment = KeyMoment::of(&key, parts[3].toLongLong());
      if (press) read += keys.press(&key, moment) ? 'r' : 'n';
      else keys.release(&key, moment);
    }
    KeyRepeats::playAs(std::nullopt);
    QCOMPARE(read, repeats);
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
