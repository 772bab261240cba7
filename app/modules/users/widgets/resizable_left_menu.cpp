/*
 * Draws a light grey bar with a line on its right edge and a settings button. A left-button drag
 * anywhere on the bar changes its fixed width between the class limits.
 */
#include "modules/users/widgets/resizable_left_menu.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/translations.h"
#include "ui/app_icons.h"
#include "ui/navigator.h"

namespace users {

ResizableLeftMenu::ResizableLeftMenu(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("usersLeftMenu"));
  // The whole bar shows a resize cursor; the gear button sets its own pointing hand.
  setCursor(Qt::SizeHorCursor);
  setFixedWidth(width_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 8, 5, 8);
  settings_ = new QToolButton(this);
  settings_->setObjectName(QStringLiteral("settingsButton"));
  settings_->setIcon(AppIcons::icon(AppIcon::Gear));
  settings_->setIconSize(QSize(24, 24));
  settings_->setAutoRaise(true);
  settings_->setCursor(Qt::PointingHandCursor);
  settings_->setToolTip(translate(QStringLiteral("setting")));
  connect(settings_, &QToolButton::clicked, this, [this] {
    if (Navigator* nav = Navigator::of(this)) nav->pushNamed(QStringLiteral("/settings"));
  });
  layout->addWidget(settings_, 0, Qt::AlignHCenter);
  layout->addStretch(1);
}

void ResizableLeftMenu::dragBy(int dx) {
  width_ = qBound(kMinWidth, width_ + dx, kMaxWidth);
  setFixedWidth(width_);
}

void ResizableLeftMenu::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(0xf5, 0xf5, 0xf5));
  p.setPen(QColor(0xbd, 0xbd, 0xbd));
  p.drawLine(width() - 1, 0, width() - 1, height());
}

// Only the press position is stored here; the width changes during the move events.
void ResizableLeftMenu::mousePressEvent(QMouseEvent* event) { pressX_ = int(event->position().x()); }

void ResizableLeftMenu::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) return;
  const int x = int(event->position().x());
  // The position is stored again after each step, so the moves add up: from 50, a drag of 30 and
  // then 40 gives 80 and then 100, the upper limit.
  dragBy(x - pressX_);
  pressX_ = x;
}

}  // namespace users
