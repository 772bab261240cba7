#include "ui/snack_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

#include "ui/app_icons.h"

SnackBar::SnackBar(QWidget* window, bool status, const QString& text) : QFrame(window), status_(status) {
  setObjectName(QStringLiteral("snackBar"));
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(QStringLiteral("#snackBar { background: %1; border-radius: 4px; } QLabel { color: white; font-size: 14px; }")
                    .arg(status ? QStringLiteral("#43a047") : QStringLiteral("#ff5722")));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(16, 12, 16, 12);
  layout->setSpacing(12);
  auto* icon = new QLabel(this);
  icon->setPixmap(AppIcons::pixmap(status ? AppIcon::CheckCircle : AppIcon::Error, Qt::white, 22));
  icon->setAlignment(Qt::AlignTop);
  layout->addWidget(icon);
  text_ = new QLabel(text, this);
  text_->setWordWrap(true);
  text_->setTextFormat(Qt::PlainText);
  layout->addWidget(text_, 1);
  window->installEventFilter(this);
  QTimer::singleShot(kDisplayMs, this, &QObject::deleteLater);
}

SnackBar* SnackBar::show(QWidget* window, bool status, const QString& text) {
  for (SnackBar* old : visibleIn(window)) {
    old->hide();
    old->deleteLater();
  }
  auto* bar = new SnackBar(window, status, text);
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
