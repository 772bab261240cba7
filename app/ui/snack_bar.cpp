/*
 * Shows message bars at the bottom of a window, one at a time, through a queue kept per window.
 * The static show functions build a Pending entry and hand it to enqueue, which appends it and
 * calls pump. Pump creates and shows the queued bar whose turn has come: it hides the bar on
 * screen once that bar has been read for kMinReadMs, or retries later by timer. Each bar deletes
 * itself after its display time, and its destruction pumps the queue again, so the entries drain
 * in the order they were asked for.
 */
#include "ui/snack_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QHash>
#include <QPointer>
#include <QTimer>

#include "ui/app_icons.h"

// Only Success sets status_, so a plain bar reports isSuccess() false like a failure; only success
// and failure bars get an icon.
SnackBar::SnackBar(QWidget* window, Kind kind, const QString& text, int durationMs)
    : QFrame(window), status_(kind == Kind::Success), plain_(kind == Kind::Plain), durationMs_(durationMs) {
  setObjectName(QStringLiteral("snackBar"));
  setAttribute(Qt::WA_StyledBackground);
  const QString background = plain_ ? QStringLiteral("#323232") : status_ ? QStringLiteral("#43a047") : QStringLiteral("#ff5722");
  setStyleSheet(QStringLiteral("#snackBar { background: %1; border-radius: 4px; } QLabel { color: white; font-size: 14px; }")
                    .arg(background));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(16, 12, 16, 12);
  layout->setSpacing(12);
  if (!plain_) {
    auto* icon = new QLabel(this);
    icon->setPixmap(AppIcons::pixmap(status_ ? AppIcon::CheckCircle : AppIcon::Error, Qt::white, 22));
    icon->setAlignment(Qt::AlignTop);
    layout->addWidget(icon);
  }
  text_ = new QLabel(text, this);
  text_->setWordWrap(true);
  text_->setTextFormat(Qt::PlainText);
  layout->addWidget(text_, 1);
  // Watching the window lets eventFilter re-place the bar whenever the window is resized.
  window->installEventFilter(this);
  // The display time runs from construction; the destroyed connection made in showNow then pumps
  // the next bar.
  QTimer::singleShot(durationMs, this, &QObject::deleteLater);
}

struct SnackBar::Pending {
  Kind kind;
  QString text;
  int durationMs;
  QColor background;
};

// A function-local static: one table for the whole process, keyed by window pointer.
QHash<QWidget*, QList<SnackBar::Pending>>& SnackBar::queues() {
  static QHash<QWidget*, QList<Pending>> q;
  return q;
}

SnackBar::SnackBar(QWidget* window, const QColor& background, const QString& text, int durationMs)
    : QFrame(window), status_(false), floating_(true), background_(background), durationMs_(durationMs) {
  setObjectName(QStringLiteral("snackBar"));
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(QStringLiteral("#snackBar { background: %1; border-radius: 4px; } QLabel { color: white; font-size: 14px; }")
                    .arg(background.name()));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(16, 12, 16, 12);
  text_ = new QLabel(text, this);
  text_->setWordWrap(true);
  text_->setTextFormat(Qt::PlainText);
  text_->setAlignment(Qt::AlignCenter);
  layout->addWidget(text_, 1);
  window->installEventFilter(this);
  QTimer::singleShot(durationMs, this, &QObject::deleteLater);
}

SnackBar* SnackBar::showFloating(QWidget* window, const QColor& background, const QString& text, int durationMs) {
  return enqueue(window, {Kind::Floating, text, durationMs, background});
}

SnackBar* SnackBar::show(QWidget* window, bool status, const QString& text) {
  return enqueue(window, {status ? Kind::Success : Kind::Failure, text, kDisplayMs, {}});
}

SnackBar* SnackBar::showPlain(QWidget* window, const QString& text, int durationMs) {
  return enqueue(window, {Kind::Plain, text, durationMs, {}});
}

SnackBar* SnackBar::enqueue(QWidget* window, const Pending& bar) {
  if (!window) return nullptr;
  auto& all = queues();
  // The key stays in the table after its list empties, so each window gets this cleanup connection
  // once, and its queue is dropped when it is destroyed.
  if (!all.contains(window)) connect(window, &QObject::destroyed, [window] { queues().remove(window); });
  all[window].append(bar);
  SnackBar* shown = pump(window);
  // Ours was the last in the queue: it was shown only if nothing waits any more.
  return all.value(window).isEmpty() ? shown : nullptr;
}

SnackBar* SnackBar::pump(QWidget* window) {
  SnackBar* shown = nullptr;
  auto it = queues().find(window);
  while (it != queues().end() && !it->isEmpty()) {
    const QList<SnackBar*> onScreen = visibleIn(window);
    if (!onScreen.isEmpty()) {
      // A floating bar waits for the bar on screen to go (its end pumps again).
      if (it->first().kind == Kind::Floating) break;
      // For example, a bar shown 500 ms ago leaves 2000 - 500 = 1500 ms, so pump is retried in
      // 1500 ms. A bar just shown leaves almost the full 2000 ms, so each call shows at most one
      // new bar.
      const qint64 left = kMinReadMs - onScreen.last()->shownFor_.elapsed();
      if (left > 0) {
        QTimer::singleShot(int(left), window, [window] { pump(window); });
        break;
      }
      // Hiding at once matters because deleteLater defers the deletion; visibleIn skips hidden
      // bars, so the new bar is not counted against them.
      for (SnackBar* old : onScreen) {
        old->hide();
        old->deleteLater();
      }
    }
    const Pending next = it->takeFirst();
    shown = next.kind == Kind::Floating ? new SnackBar(window, next.background, next.text, next.durationMs)
                                        : new SnackBar(window, next.kind, next.text, next.durationMs);
    shown->showNow();
  }
  return shown;
}

// Geometry is set before the bar is shown, and the read time starts when it appears, not when it
// was built.
void SnackBar::showNow() {
  place();
  QWidget::show();
  raise();
  shownFor_.start();
  // When this bar goes, the next queued bar of the window takes its place.
  QPointer<QWidget> window = parentWidget();
  connect(this, &QObject::destroyed, [window] {
    // The zero timer runs pump after this bar's destruction has finished; the QPointer skips it
    // when the window itself is gone.
    if (window) QTimer::singleShot(0, window, [window] { pump(window); });
  });
}

// Only direct, not hidden children count, so bars already hidden and waiting for deletion are
// ignored.
QList<SnackBar*> SnackBar::visibleIn(QWidget* window) {
  QList<SnackBar*> bars;
  if (!window) return bars;
  for (SnackBar* bar : window->findChildren<SnackBar*>(Qt::FindDirectChildrenOnly))
    if (!bar->isHidden()) bars << bar;
  return bars;
}

QString SnackBar::text() const { return text_->text(); }

void SnackBar::place() {
  QWidget* window = parentWidget();
  // For example, a non-floating bar in an 800 by 600 window is 776 wide at x 12, with its bottom
  // edge 12 px above the window's.
  const int side = floating_ ? 20 : 12;
  const int bottom = floating_ ? 10 : 12;
  const int width = window->width() - 2 * side;
  // heightForWidth gives -1 when the layout has no height-for-width, and then the size hint's
  // height is used instead.
  const int height = heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height();
  setGeometry(side, window->height() - height - bottom, width, height);
}

bool SnackBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) place();
  return QFrame::eventFilter(watched, event);
}
