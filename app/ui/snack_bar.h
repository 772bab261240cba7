#pragma once

#include <QFrame>

class QLabel;

// A message strip at the bottom of a window: an icon and a wrapping text, green with a
// check mark for success, deep orange with an error mark otherwise. Shown through
// `UIHelpers::showSnackBar`; a new one removes the ones before it at once.
// `showFloating` shows a bar of a given colour and display time with its text centred,
// floating 20 px from the sides and 10 px above the bottom; it waits until the bar shown
// before it has gone.
class SnackBar : public QFrame {
  Q_OBJECT
 public:
  static constexpr int kDisplayMs = 4000;

  // Removes every snack bar of `window` and shows one with this text.
  static SnackBar* show(QWidget* window, bool status, const QString& text);
  // Removes every snack bar of `window` and shows a plain one (dark, no icon) for
  // `durationMs` milliseconds: a notice that is neither a success nor a failure.
  static SnackBar* showPlain(QWidget* window, const QString& text, int durationMs);
  static QList<SnackBar*> visibleIn(QWidget* window);
  // Shows the floating bar now, or queues it behind the bar on screen (then null).
  static SnackBar* showFloating(QWidget* window, const QColor& background, const QString& text, int durationMs);

  QString text() const;
  bool isSuccess() const { return status_; }
  bool isPlain() const { return plain_; }
  bool isFloating() const { return floating_; }
  QColor background() const { return background_; }
  int durationMs() const { return durationMs_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class Kind { Success, Failure, Plain };
  SnackBar(QWidget* window, Kind kind, const QString& text, int durationMs);
  SnackBar(QWidget* window, const QColor& background, const QString& text, int durationMs);
  static SnackBar* replaceWith(QWidget* window, Kind kind, const QString& text, int durationMs);
  void place();
  void showNow();
  static void showNextQueued(QWidget* window);

  bool status_;
  bool plain_ = false;
  bool floating_ = false;
  QColor background_;
  int durationMs_ = kDisplayMs;
  QLabel* text_;
};
