#pragma once

#include <QElapsedTimer>
#include <QFrame>
#include <QHash>
#include <QList>

class QLabel;

// A message strip at the bottom of a window: an icon and a wrapping text, green with a
// check mark for success, deep orange with an error mark otherwise. Shown through
// `UIHelpers::showSnackBar`. `showFloating` shows a bar of a given colour and display
// time with its text centred, floating 20 px from the sides and 10 px above the bottom.
//
// One bar is on screen at a time and every message stays readable: the bars of a window
// wait in one queue. A result or a notice replaces the bar on screen once that bar has
// been shown for `kMinReadMs` (at once when it already has), so a warning shown just
// before another message is still read; a floating bar waits until the bar before it has
// gone. A bar that waits is shown later, and the call gives null for it.
class SnackBar : public QFrame {
  Q_OBJECT
 public:
  static constexpr int kDisplayMs = 4000;
  // How long a bar stays at least before a newer message takes its place.
  static constexpr int kMinReadMs = 2000;

  // A success or failure bar with this text.
  static SnackBar* show(QWidget* window, bool status, const QString& text);
  // A plain bar (dark, no icon) for `durationMs` milliseconds: a notice that is neither a
  // success nor a failure.
  static SnackBar* showPlain(QWidget* window, const QString& text, int durationMs);
  static QList<SnackBar*> visibleIn(QWidget* window);
  // A floating bar, shown once the bar before it has gone.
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
  enum class Kind { Success, Failure, Plain, Floating };
  struct Pending;
  SnackBar(QWidget* window, Kind kind, const QString& text, int durationMs);
  SnackBar(QWidget* window, const QColor& background, const QString& text, int durationMs);
  // Queues the bar and shows what may be shown now; the bar when it was shown at once.
  static SnackBar* enqueue(QWidget* window, const Pending& bar);
  // Shows the queued bars whose turn has come; the last one it showed (or null).
  static SnackBar* pump(QWidget* window);
  // The bars waiting for their turn, per window, in the order they were asked for.
  static QHash<QWidget*, QList<Pending>>& queues();
  void place();
  void showNow();

  bool status_;
  bool plain_ = false;
  bool floating_ = false;
  QColor background_;
  int durationMs_ = kDisplayMs;
  QElapsedTimer shownFor_;
  QLabel* text_;
};
