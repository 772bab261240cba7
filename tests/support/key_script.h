#pragma once

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <tuple>

// Input as a keyboard, an input method or a scanner delivers it to a line edit, on a clock
// the test owns (give the field a clock that reads `now`). Each step is "gap|kind|text":
// every event of the step comes `gap` ms after the one before; kind k types each character
// of the text as one key, r as a held key's repeat (flagged as Wayland and the others flag
// it), b presses Backspace (text: how many times), e presses Enter, a selects all with
// Ctrl+A, c commits the whole text at once as an input method does when it ends a word.
namespace KeyScript {

inline void play(QLineEdit* edit, qint64& now, const QStringList& steps) {
  for (const QString& step : steps) {
    const QStringList parts = step.split(QLatin1Char('|'));
    Q_ASSERT(parts.size() == 3);
    const qint64 gap = parts[0].toLongLong();
    const QString& text = parts[2];
    if (parts[1] == QLatin1String("k")) {
      for (QChar ch : text) {
        now += gap;
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch), {});
      }
    } else if (parts[1] == QLatin1String("r")) {
      for (QChar ch : text) {
        now += gap;
        for (QEvent::Type type : {QEvent::KeyRelease, QEvent::KeyPress}) {
          QKeyEvent repeat(type, Qt::Key_unknown, Qt::NoModifier, QString(ch), true);
          QCoreApplication::sendEvent(edit, &repeat);
        }
      }
    } else if (parts[1] == QLatin1String("b")) {
      for (int i = 0; i < text.toInt(); ++i) {
        now += gap;
        QTest::keyClick(edit, Qt::Key_Backspace);
      }
    } else if (parts[1] == QLatin1String("e")) {
      now += gap;
      QTest::keyClick(edit, Qt::Key_Return);
    } else if (parts[1] == QLatin1String("a")) {
      now += gap;
      QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    } else {
      now += gap;
      QInputMethodEvent commit;
      commit.setCommitString(text);
      QCoreApplication::sendEvent(edit, &commit);
    }
  }
}

// What a person writes where the product form would make a code of it ("cáp sạc" is
// CAPSAC), at a person's pace but with the fast changes that once passed for a scanner.
// Rows: name, steps, the text they leave.
inline QList<std::tuple<const char*, QStringList, QString>> personsInput() {
  return {
      // Telex "caps sacj" through an input method that takes letters back with Backspace
      // and writes the accented ones, its own keys a few ms apart.
      {"accent by Backspace and retype",
       {"150|k|cap", "150|b|1", "8|b|1", "8|k|áp", "150|k| sac", "150|b|1", "8|b|1", "8|k|ạc"},
       QStringLiteral("cáp sạc")},
      // An input method that commits each word at once, the space right behind it.
      {"committed word then a space", {"150|c|cáp", "10|k| ", "150|c|sạc"}, QStringLiteral("cáp sạc")},
      // " 15" taken off at a desktop's key repeat of 30 a second.
      {"held Backspace at 30 ms", {"150|k|cap sac 15", "150|b|1", "500|b|1", "33|b|1"}, QStringLiteral("cap sac")},
      {"rolled-over pair in slow typing", {"150|k|ca", "20|k|p", "150|k| sac"}, QStringLiteral("cap sac")},
  };
}

}  // namespace KeyScript
