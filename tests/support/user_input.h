#pragma once

#include <QApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHash>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPoint>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

// Input as a person or a barcode scanner gives it: a click at a widget's place on the
// screen, keys to wherever the keyboard is. Under a real X server (QT_QPA_PLATFORM=xcb)
// everything goes through X with xdotool, so the window manager, the window's activation
// and Qt's own focus handling all take part, at the real pace of the keys. Offscreen the
// same input is delivered as Qt delivers the platform's: a key to the focused widget (or
// the active window when nothing has the keyboard), a click pressed and released on the
// widget under the point.
//
// The keystroke clock: hand clock() to the code field. Under X it is the real clock;
// offscreen it is one that the steps advance by their gaps, so no real timer races them.
class UserInput {
 public:
  static bool throughX() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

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

  // Each character a key pressed and released, `gapMs` after the one before.
  void type(const QString& text, int gapMs) {
    if (throughX()) {
      runXdotool({"type", "--delay", QString::number(gapMs), "--", text});
      return;
    }
    for (QChar ch : text) {
      *now_ += gapMs;
      // A capital comes with Shift pressed around it, from a keyboard as from a scanner.
      const bool shift = ch.isUpper();
      if (shift) sendKey(true, Qt::Key_Shift, QString(), false);
      sendKey(true, keyOf(ch), QString(ch), false);
      sendKey(false, keyOf(ch), QString(ch), false);
      if (shift) sendKey(false, Qt::Key_Shift, QString(), false);
    }
  }

  // A scanner: the code 3 ms a key, then Enter as fast.
  void scan(const QString& code) {
    if (throughX()) {
      // One xdotool run, so that Enter follows as fast as the characters.
      QStringList keys{"key", "--delay", "3"};
      for (QChar ch : code) keys << keysymOf(ch);
      runXdotool(keys << "Return");
      return;
    }
    type(code, 3);
    key(Qt::Key_Return, 3);
  }

  void key(Qt::Key key, int gapMs = 200) {
    if (throughX()) {
      static const QHash<int, QString> names{{Qt::Key_Return, "Return"}, {Qt::Key_Escape, "Escape"},
                                             {Qt::Key_Tab, "Tab"},       {Qt::Key_Down, "Down"},
                                             {Qt::Key_Up, "Up"},         {Qt::Key_Backspace, "BackSpace"}};
      runXdotool({"key", names.value(key)});
      return;
    }
    *now_ += gapMs;
    sendKey(true, key, QString(), false);
    sendKey(false, key, QString(), false);
  }

  // A letter key held down: its first press, then `repeats` repeats `gapMs` apart, as the
  // desktop's key repeat sends them. Offscreen only: X repeats at the server's own rate.
  void holdKey(QChar letter, int repeats, int gapMs) {
    *now_ += 200;
    sendKey(true, keyOf(letter), QString(letter), false);
    for (int i = 0; i < repeats; ++i) {
      *now_ += gapMs;
      sendKey(false, keyOf(letter), QString(letter), true);
      sendKey(true, keyOf(letter), QString(letter), true);
    }
    sendKey(false, keyOf(letter), QString(letter), false);
  }

  // An input method's word, committed whole where the keyboard is `gapMs` after the key
  // before (offscreen only: X has no input method here).
  void commit(const QString& text, int gapMs) {
    *now_ += gapMs;
    QWidget* target = QApplication::focusWidget();
    QVERIFY2(target, "nothing takes the input method's text");
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(target, &event);
  }

  // Lets what was sent arrive and be handled: X delivers it to the program a moment after
  // xdotool has returned, and keys held as a possible scan reach their control once the
  // scanner's gap has passed.
  void settle() {
    if (!throughX()) *now_ += 1000;
    QTest::qWait(150);
  }

 private:
  static QString keysymOf(QChar ch) {
    static const QHash<QChar, QString> signs{{QLatin1Char('-'), "minus"}, {QLatin1Char(' '), "space"},
                                             {QLatin1Char('.'), "period"}, {QLatin1Char('/'), "slash"}};
    return signs.value(ch, QString(ch));
  }

  static int keyOf(QChar ch) {
    if (ch == QLatin1Char(' ')) return Qt::Key_Space;
    if (ch.unicode() < 128 && ch.isLetterOrNumber()) return ch.toUpper().unicode();
    return Qt::Key_unknown;
  }

  void sendKey(bool press, int key, const QString& text, bool repeat) {
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    // A key's release may find its window gone (Escape closed a dialog) and no other
    // active yet; the platform drops it then.
    if (!target && !press) return;
    QVERIFY2(target, "nothing takes the keys: no window is active");
    const Qt::KeyboardModifiers shift =
        text.size() == 1 && text[0].isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
    QKeyEvent event(press ? QEvent::KeyPress : QEvent::KeyRelease, key, shift, text, repeat);
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(target, &event);
  }

  void runXdotool(const QStringList& args) {
    QProcess xdotool;
    QEventLoop loop;
    QObject::connect(&xdotool, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&xdotool, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    xdotool.start(QStringLiteral("xdotool"), args);
    // The program handles its input as it comes, at the keys' own pace.
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    QVERIFY2(xdotool.state() == QProcess::NotRunning && xdotool.exitCode() == 0,
             qPrintable(QStringLiteral("xdotool %1: %2").arg(args.join(' '), QString::fromUtf8(xdotool.readAllStandardError()))));
    QTest::qWait(50);
  }

  std::shared_ptr<qint64> now_ = std::make_shared<qint64>(1'000'000);
};
