#pragma once

#include <QApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHash>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPoint>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "modules/pos/widgets/key_timing.h"

// Input as a person or a barcode scanner gives it: a click at a widget's place on the
// screen, keys to wherever the keyboard is. Under a real X server (QT_QPA_PLATFORM=xcb)
// everything goes through X with xdotool, so the window manager, the window's activation
// and Qt's own focus handling all take part, at the real pace of the keys. Offscreen the
// same input is delivered as Qt delivers the platform's: a key to the focused widget (or
// the active window when nothing has the keyboard), a click pressed and released on the
// widget under the point.
//
// Time is the keys' own. Under X the server stamps each key as xdotool sends it; offscreen
// each key carries the time of a clock that the steps advance by their gaps
// (QKeyEvent::timestamp()), so however busy the machine is, a scanner's keys stay 3 ms
// apart and a person's 150. Hand clock() to the code field for what comes without a stamp:
// under X it is the real clock, offscreen that same stepped clock.
//
// Offscreen it plays a platform's keys, X's unless told otherwise (playKeysOf), and the
// program reads them as that platform's. On X a held key repeats as a release and a press
// in one millisecond, stamped with their own time, and Qt flags such a pair as a repeat
// when it sees both at once (most repeats, and a scanner's "00"); Wayland stamps every
// repeat with the time of the press.
//
// The program can be busy meanwhile: whileBusy() gives input while the program does not
// handle it (it waits in the queue, as a platform's input does, and arrives at once
// afterwards with its own times), and a scan can stall the program inside it.
// The program stops handling input for `ms` once it has handled the release of the
// `afterKeys`-th key of a scan.
struct ProgramStall {
  int afterKeys = 0;
  int ms = 0;
};

class UserInput {
 public:
  static bool throughX() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

  // A desktop repeats a held key after a delay of its own (100 to 660 ms is what they offer).
  static constexpr int kRepeatDelayMs = 500;

  using Stall = ProgramStall;

  // Whose keys are played offscreen.
  enum class Platform { X, Wayland };

  UserInput() { playKeysOf(Platform::X); }
  ~UserInput() {
    if (!throughX()) KeyRepeats::playAs(std::nullopt);
  }
  UserInput(const UserInput&) = delete;
  UserInput& operator=(const UserInput&) = delete;

  void playKeysOf(Platform platform) {
    if (throughX()) return;
    platform_ = platform;
    KeyRepeats::playAs(platform == Platform::X ? KeyRepeats::Platform::X
                                               : KeyRepeats::Platform::FlagsHeldKeysOnly);
  }

  // A key held down: its first press, then `repeats` repeats, the first `firstRepeatMs`
  // after the press and the others `repeatGapMs` apart, as the desktop's key repeat sends
  // them; `then` (if any) comes `thenGapMs` after the release.
  struct Hold {
    int repeats = 10;
    int firstRepeatMs = kRepeatDelayMs;
    int repeatGapMs = 30;
    Qt::Key then = Qt::Key_unknown;
    int thenGapMs = 10;
  };

  std::function<qint64()> clock() const {
    if (throughX()) return [] { return QDateTime::currentMSecsSinceEpoch(); };
    return [now = now_] { return *now; };
  }

  // A click at `at` (the widget's own coordinates; its centre when null), the button held
  // down `holdMs` before it is let go.
  void click(QWidget* widget, QPoint at = QPoint(), int holdMs = 0) {
    if (at.isNull()) at = widget->rect().center();
    if (throughX()) {
      const QPoint global = widget->mapToGlobal(at);
      // No --sync: it waits for the pointer to move, forever when it is there already. X
      // keeps the order of the move and the button.
      QStringList args{"mousemove", QString::number(global.x()), QString::number(global.y())};
      if (holdMs > 0)
        args << "mousedown" << "1" << "sleep" << QString::number(holdMs / 1000.0, 'f', 3) << "mouseup" << "1";
      else
        args << "click" << "1";
      runXdotool(args);
      return;
    }
    // The click lands on the widget under the point, as the platform's does (a list's row
    // may be a label of its own).
    QWidget* target = widget;
    if (QWidget* child = widget->childAt(at)) {
      target = child;
      at = child->mapFrom(widget, at);
    }
    QTest::mousePress(target, Qt::LeftButton, {}, at);
    // The button rests: timers run meanwhile, as they do under a finger.
    QTest::mouseRelease(target, Qt::LeftButton, {}, at, holdMs > 0 ? holdMs : -1);
  }

  // Each character a key pressed and released, `gapMs` after the one before ("\t" and
  // "\n" are Tab and Enter). Offscreen on X a key typed again in the same millisecond as
  // its release (a scanner's "00" at 0 ms a key) comes as Qt on X reports it: that release
  // and the press after it flagged as a key repeat.
  void type(const QString& text, int gapMs) {
    if (throughX()) {
      runXdotool({"type", "--delay", QString::number(gapMs), "--", text});
      return;
    }
    typeKeys(text, 0, text.size(), gapMs);
  }

  // Runs of keys as a person's fingers give them: the keys of a run `inRunMs` apart (a
  // quick pair rolled over two keys, a quick Tab or Enter behind the last letter), the
  // runs `betweenMs` apart. Under X each run goes in one batch, so that a busy machine
  // does not stretch it.
  void typeRuns(const QStringList& runs, int inRunMs, int betweenMs) {
    if (throughX()) {
      QStringList args;
      for (const QString& run : runs) {
        if (!args.isEmpty()) args << "sleep" << QString::number(betweenMs / 1000.0, 'f', 3);
        args << "key" << "--delay" << QString::number(inRunMs < ScannerPace::kGapMs ? 0 : inRunMs);
        for (QChar ch : run) args << keysymOf(ch);
      }
      runXdotool(args);
      return;
    }
    for (const QString& run : runs) {
      typeKeys(run, 0, 1, betweenMs);
      typeKeys(run, 1, run.size(), inRunMs);
    }
  }

  // A scanner: the code `gapMs` a key (under X at once, unless the program stalls inside
  // it), then `end` (Enter, or Tab for a scanner set so) as fast.
  void scan(const QString& code, int gapMs = 3, Stall stall = {}, Qt::Key end = Qt::Key_Return) {
    if (throughX()) {
      // One xdotool run, so that the end key follows as fast as the characters, and in one
      // batch: xdotool's own sleeps between keys stretch on a busy machine, and a scanner
      // never waits for the machine. While the program stalls, the keys keep coming at
      // their pace, as they do from a scanner.
      QStringList keys{"key", "--delay", QString::number(stall.ms > 0 ? gapMs : 0)};
      for (QChar ch : code) keys << keysymOf(ch);
      keys << keyName(end);
      if (stall.ms <= 0) {
        runXdotool(keys);
        return;
      }
      StallAfterKeys stalling(stall);
      runXdotool(keys);
      return;
    }
    if (stall.ms <= 0) {
      type(code, gapMs);
      key(end, gapMs);
      return;
    }
    // Offscreen the keys before the stall are handled as they come; the program is then
    // busy (its timers come due) while the rest of the scan waits in the queue.
    typeKeys(code, 0, stall.afterKeys, gapMs);
    const qint64 stalled = *now_;
    QThread::msleep(stall.ms);
    queueing_ = true;
    typeKeys(code, stall.afterKeys, code.size(), gapMs);
    key(end, gapMs);
    queueing_ = false;
    deliverQueue();
    *now_ = std::max(stalled + stall.ms, keyTime_);
  }

  // Gives the input of `give` while the program is busy for `ms`: it waits in the queue
  // and is handled afterwards, at once, each key with its own time. Under X the keys go
  // through X while the program sleeps.
  void whileBusy(int ms, const std::function<void()>& give) {
    if (throughX()) {
      gathered_ = QList<QStringList>();
      give();
      const QList<QStringList> commands = *std::exchange(gathered_, std::nullopt);
      // One shell runs the xdotool commands one after the other, so that the program
      // need not start them (before the machine's other work, as runXdotool says).
      QStringList script;
      for (const QStringList& args : commands) {
        QStringList quoted{QStringLiteral("nice -n -10 xdotool")};
        for (QString arg : args) quoted << QLatin1Char('\'') + arg.replace(QLatin1Char('\''), QStringLiteral("'\\''")) + QLatin1Char('\'');
        script << quoted.join(QLatin1Char(' '));
      }
      const QStringList args{QStringLiteral("-ec"), script.join(QLatin1Char('\n'))};
      QProcess xdotool;
      xdotool.start(QStringLiteral("sh"), args);
      QVERIFY2(xdotool.waitForStarted(5000), "the shell does not start");
      QThread::msleep(ms);
      waitFor(xdotool, args);
      return;
    }
    const qint64 busy = *now_;
    queueing_ = true;
    give();
    queueing_ = false;
    deliverQueue();
    QThread::msleep(ms);
    *now_ = std::max(busy + ms, keyTime_);
  }

  void key(Qt::Key key, int gapMs = 200) {
    if (throughX()) {
      runXdotool({"key", "--delay", QString::number(gapMs), keyName(key)});
      return;
    }
    advance(gapMs);
    sendKey(true, key, QString(), false);
    sendKey(false, key, QString(), false);
  }

  // `letter` held down as `hold` says; `whileHeld` looks at the program before the key is
  // let go. Under X the server repeats it, at the delay and rate set for the hold (the
  // server's own are restored afterwards).
  void holdKey(QChar letter, Hold hold, const std::function<void()>& whileHeld = {}) {
    if (throughX()) {
      const QStringList rate = xRepeatRate();
      runProgram("xset", {"r", "rate", QString::number(hold.firstRepeatMs), QString::number(1000 / hold.repeatGapMs)});
      const int heldMs = hold.firstRepeatMs + hold.repeats * hold.repeatGapMs + hold.repeatGapMs / 2;
      runXdotool({"keydown", QString(letter), "sleep", QString::number(heldMs / 1000.0, 'f', 3)});
      if (whileHeld) whileHeld();
      QStringList release{"keyup", QString(letter)};
      if (hold.then != Qt::Key_unknown)
        release << "sleep" << QString::number(hold.thenGapMs / 1000.0, 'f', 3) << "key" << keyName(hold.then);
      runXdotool(release);
      if (rate.size() == 2) runProgram("xset", QStringList{"r", "rate"} + rate);
      return;
    }
    advance(200);
    const qint64 pressed = keyTime_;
    sendKey(true, keyOf(letter), QString(letter), false);
    for (int i = 0; i < hold.repeats; ++i) {
      advance(i == 0 ? hold.firstRepeatMs : hold.repeatGapMs);
      const qint64 stamp = platform_ == Platform::Wayland ? pressed : kOwnTime;
      // Qt on X flags a repeat only when its press is already queued as Qt reads the
      // release before it, which the first one after the pause often is not.
      const bool flagged = platform_ == Platform::Wayland || i > 0;
      sendKey(false, keyOf(letter), QString(letter), flagged, stamp);
      sendKey(true, keyOf(letter), QString(letter), flagged, stamp);
    }
    if (whileHeld) whileHeld();
    advance(hold.repeatGapMs / 2);
    sendKey(false, keyOf(letter), QString(letter), false);
    if (hold.then != Qt::Key_unknown) key(hold.then, hold.thenGapMs);
  }

  // An input method's word, committed whole where the keyboard is `gapMs` after the key
  // before (offscreen only: X has no input method here).
  void commit(const QString& text, int gapMs) {
    advance(gapMs);
    if (queueing_) {
      auto event = std::make_unique<QInputMethodEvent>();
      event->setCommitString(text);
      queue_.push_back(std::move(event));
      return;
    }
    QWidget* target = QApplication::focusWidget();
    QVERIFY2(target, "nothing takes the input method's text");
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(target, &event);
  }

  // Lets what was sent arrive and be handled: X delivers it to the program a moment after
  // xdotool has returned, and keys held as a possible scan are dealt with once the
  // scanner's longest pause has passed. What is sent next comes longer after it than a
  // scanner pauses, as a person's hand takes that long from the keyboard to the scanner.
  void settle() {
    if (!throughX()) *now_ += 1000;
    QTest::qWait(ScannerPace::kMaxPauseMs + 100);
  }

 private:
  // The keys of text[from, to), `gapMs` apart; whether a key comes again in the same
  // millisecond as its release looks at the whole text.
  void typeKeys(const QString& text, qsizetype from, qsizetype to, int gapMs) {
    for (qsizetype i = from; i < to; ++i) {
      const QChar ch = text[i];
      advance(gapMs);
      if (ch == QLatin1Char('\t') || ch == QLatin1Char('\n')) {
        const int end = ch == QLatin1Char('\t') ? Qt::Key_Tab : Qt::Key_Return;
        sendKey(true, end, QString(), false);
        sendKey(false, end, QString(), false);
        continue;
      }
      // A capital comes with Shift pressed around it, from a keyboard as from a scanner.
      const bool shift = ch.isUpper();
      const bool doubles = platform_ == Platform::X && gapMs == 0 && !shift;
      const bool again = doubles && i > 0 && text[i - 1] == ch;
      const bool repeatedNext = doubles && i + 1 < text.size() && text[i + 1] == ch;
      if (shift) sendKey(true, Qt::Key_Shift, QString(), false);
      sendKey(true, keyOf(ch), QString(ch), again);
      sendKey(false, keyOf(ch), QString(ch), repeatedNext);
      if (shift) sendKey(false, Qt::Key_Shift, QString(), false);
    }
  }

  // The X server's repeat delay and rate, as `xset r rate` takes them.
  static QStringList xRepeatRate() {
    QProcess xset;
    xset.start(QStringLiteral("xset"), {QStringLiteral("q")});
    if (!xset.waitForFinished(5000)) return {};
    static const QRegularExpression pattern(QStringLiteral("repeat delay:\\s*(\\d+)\\s+repeat rate:\\s*(\\d+)"));
    const QRegularExpressionMatch match = pattern.match(QString::fromLocal8Bit(xset.readAllStandardOutput()));
    return match.hasMatch() ? QStringList{match.captured(1), match.captured(2)} : QStringList{};
  }

  static void runProgram(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    QVERIFY2(process.waitForFinished(10000) && process.exitCode() == 0,
             qPrintable(program + ' ' + args.join(' ') + ": " + QString::fromLocal8Bit(process.readAllStandardError())));
  }

  // The next key comes `gapMs` after the one before. The program's clock follows the keys
  // while it handles them as they come; while it is busy it stands still, and the keys
  // that wait in the queue keep their own times.
  void advance(int gapMs) {
    keyTime_ = std::max(keyTime_, *now_) + gapMs;
    if (!queueing_) *now_ = keyTime_;
  }

  // The input that waited while the program was busy, handed over as the platform hands
  // it: to the window, read by whatever has the keyboard when the program comes to it. It
  // comes after every timer that fell due meanwhile, the worst order a platform may give.
  void deliverQueue() {
    QWidget* window = QApplication::activeWindow();
    QVERIFY2(window && window->windowHandle(), "nothing takes the input: no window is active");
    // A timer, not a queued call: Qt delivers queued calls before any timer.
    QTimer::singleShot(1, Qt::PreciseTimer, window->windowHandle(),
                       [window = QPointer<QWindow>(window->windowHandle()), queue = std::make_shared<Queue>(std::move(queue_))] {
                         for (const std::unique_ptr<QEvent>& event : *queue)
                           if (window) QCoreApplication::sendEvent(window, event.get());
                       });
    queue_.clear();
  }

  // Holds the program up once it has handled the release of a scan's n-th key (each key
  // counted once, where X hands it to the window).
  class StallAfterKeys : public QObject {
   public:
    explicit StallAfterKeys(Stall stall) : stall_(stall) { qApp->installEventFilter(this); }
    ~StallAfterKeys() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::KeyRelease && watched->isWindowType() &&
          static_cast<QKeyEvent*>(event)->key() != Qt::Key_Shift && ++released_ == stall_.afterKeys)
        QThread::msleep(stall_.ms);
      return false;
    }

   private:
    Stall stall_;
    int released_ = 0;
  };

  static QString keyName(Qt::Key key) {
    static const QHash<int, QString> names{{Qt::Key_Return, "Return"}, {Qt::Key_Escape, "Escape"},
                                           {Qt::Key_Tab, "Tab"},       {Qt::Key_Down, "Down"},
                                           {Qt::Key_Up, "Up"},         {Qt::Key_Backspace, "BackSpace"}};
    return names.value(key);
  }

  static QString keysymOf(QChar ch) {
    static const QHash<QChar, QString> signs{{QLatin1Char('-'), "minus"}, {QLatin1Char(' '), "space"},
                                             {QLatin1Char('.'), "period"}, {QLatin1Char('/'), "slash"},
                                             {QLatin1Char('\t'), "Tab"},  {QLatin1Char('\n'), "Return"}};
    return signs.value(ch, QString(ch));
  }

  static int keyOf(QChar ch) {
    if (ch == QLatin1Char(' ')) return Qt::Key_Space;
    if (ch.unicode() < 128 && ch.isLetterOrNumber()) return ch.toUpper().unicode();
    return Qt::Key_unknown;
  }

  // A key stamped with its own time, or with `stamp`.
  static constexpr qint64 kOwnTime = -1;
  void sendKey(bool press, int key, const QString& text, bool repeat, qint64 stamp = kOwnTime) {
    const Qt::KeyboardModifiers shift =
        text.size() == 1 && text[0].isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
    if (queueing_) {
      auto event = std::make_unique<QKeyEvent>(press ? QEvent::KeyPress : QEvent::KeyRelease, key, shift, text, repeat);
      event->setTimestamp(quint64(stamp == kOwnTime ? keyTime_ : stamp));
      queue_.push_back(std::move(event));
      return;
    }
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    // A key's release may find its window gone (Escape closed a dialog) and no other
    // active yet; the platform drops it then.
    if (!target && !press) return;
    QVERIFY2(target, "nothing takes the keys: no window is active");
    QKeyEvent event(press ? QEvent::KeyPress : QEvent::KeyRelease, key, shift, text, repeat);
    event.setTimestamp(quint64(stamp == kOwnTime ? keyTime_ : stamp));
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(target, &event);
  }

  void runXdotool(const QStringList& args) {
    if (gathered_) {
      // Run by whileBusy(), after the others.
      *gathered_ << args;
      return;
    }
    // A real keyboard's and scanner's keys are stamped as they come from the device,
    // however busy the machine is; here xdotool is that device, so it runs before the
    // machine's other work where it may (nice goes on at its own niceness where not).
    QProcess xdotool;
    xdotool.start(QStringLiteral("nice"), QStringList{"-n", "-10", "xdotool"} + args);
    waitFor(xdotool, args);
    QTest::qWait(50);
  }

  // The program handles its input as it comes, at the keys' own pace, while xdotool runs.
  static void waitFor(QProcess& xdotool, const QStringList& args) {
    QEventLoop loop;
    QObject::connect(&xdotool, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&xdotool, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    if (xdotool.state() != QProcess::NotRunning) {
      QTimer::singleShot(30000, &loop, &QEventLoop::quit);
      loop.exec();
    }
    QVERIFY2(xdotool.state() == QProcess::NotRunning && xdotool.exitCode() == 0,
             qPrintable(QStringLiteral("xdotool %1: %2").arg(args.join(' '), QString::fromUtf8(xdotool.readAllStandardError()))));
  }

  // The program's clock, and the time of the last key.
  std::shared_ptr<qint64> now_ = std::make_shared<qint64>(1'000'000);
  qint64 keyTime_ = 1'000'000;
  bool queueing_ = false;
  Platform platform_ = Platform::X;
  using Queue = std::vector<std::unique_ptr<QEvent>>;
  Queue queue_;
  std::optional<QList<QStringList>> gathered_;
};
