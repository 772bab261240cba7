#include "ui/snack_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QHash>
#include <QPointer>
#include <QTimer>

#include "ui/app_icons.h"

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
  window->installEventFilter(this);
  QTimer::singleShot(durationMs, this, &QObject::deleteLater);
}

namespace {
struct Pending {
  QColor background;
  QString text;
  int durationMs;
};
// Floating bars waiting for the bar on screen to go, per window.
QHash<QWidget*, QList<Pending>>& queues() {
  static QHash<QWidget*, QList<Pending>> q;
  return q;
}
}  // namespace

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
  if (!window) return nullptr;
  if (!visibleIn(window).isEmpty() || !queues().value(window).isEmpty()) {
    if (!queues().contains(window))
      connect(window, &QObject::destroyed, [window] { queues().remove(window); });
    queues()[window].append({background, text, durationMs});
    return nullptr;
  }
  auto* bar = new SnackBar(window, background, text, durationMs);
  bar->showNow();
  return bar;
}

void SnackBar::showNextQueued(QWidget* window) {
  auto it = queues().find(window);
  if (it == queues().end() || it->isEmpty() || !visibleIn(window).isEmpty()) return;
  const Pending next = it->takeFirst();
  auto* bar = new SnackBar(window, next.background, next.text, next.durationMs);
  bar->showNow();
}

void SnackBar::showNow() {
  place();
  QWidget::show();
  raise();
  // When this bar goes, the next queued floating bar of the window takes its place.
  QPointer<QWidget> window = parentWidget();
  connect(this, &QObject::destroyed, [window] {
    if (window) QTimer::singleShot(0, window, [window] { showNextQueued(window); });
  });
}

SnackBar* SnackBar::show(QWidget* window, bool status, const QString& text) {
  return replaceWith(window, status ? Kind::Success : Kind::Failure, text, kDisplayMs);
}

SnackBar* SnackBar::showPlain(QWidget* window, const QString& text, int durationMs) {
  return replaceWith(window, Kind::Plain, text, durationMs);
}

SnackBar* SnackBar::replaceWith(QWidget* window, Kind kind, const QString& text, int durationMs) {
  for (SnackBar* old : visibleIn(window)) {
    old->hide();
    old->deleteLater();
  }
  auto* bar = new SnackBar(window, kind, text, durationMs);
  bar->showNow();
  return bar;
}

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
  const int side = floating_ ? 20 : 12;
  const int bottom = floating_ ? 10 : 12;
  const int width = window->width() - 2 * side;
  const int height = heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height();
  setGeometry(side, window->height() - height - bottom, width, height);
}

bool SnackBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) place();
  return QFrame::eventFilter(watched, event);
}
