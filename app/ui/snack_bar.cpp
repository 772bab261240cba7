#include "ui/snack_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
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
  bar->place();
  bar->QWidget::show();
  bar->raise();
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
  const int width = window->width() - 24;
  const int height = heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height();
  setGeometry(12, window->height() - height - 12, width, height);
}

bool SnackBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) place();
  return QFrame::eventFilter(watched, event);
}
