/*
 * Lays the head and its arrow out in a row above an optional body. The body is attached hidden at
 * opacity 0. `setExpanded` builds a lazy body when needed, then fades it in or out, and the
 * animation's end hides it once closed. A left press starts a single-shot timer: a release while
 * it still runs is a tap, and its timeout is a long press.
 */
#include "modules/pos/widgets/expandable_card.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

#include "ui/app_icons.h"

ExpandableCard::ExpandableCard(QWidget* head, QWidget* body, QWidget* parent) : QFrame(parent), head_(head) {
  setObjectName(QStringLiteral("expandableCard"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(12, 8, 12, 8);
  column->setSpacing(4);
  auto* headRow = new QHBoxLayout;
  headRow->setSpacing(8);
  headRow->addWidget(head_, 1);
  arrow_ = new QLabel(this);
  arrow_->setObjectName(QStringLiteral("expandArrow"));
  headRow->addWidget(arrow_);
  column->addLayout(headRow);
  if (body) attachBody(body);
  applyStyle();
}

ExpandableCard::ExpandableCard(QWidget* head, BodyFactory makeBody, QWidget* parent)
    : ExpandableCard(head, static_cast<QWidget*>(nullptr), parent) {
  makeBody_ = std::move(makeBody);
}

QWidget* ExpandableCard::body() {
  if (!body_ && makeBody_) {
    // The factory is cleared before it is called, so it runs at most once; one that returns null
    // leaves the card with no body, and `hasBody()` then reads false.
    const BodyFactory make = std::exchange(makeBody_, {});
    if (QWidget* built = make()) attachBody(built);
  }
  return body_;
}

void ExpandableCard::attachBody(QWidget* body) {
  body_ = body;
  layout()->addWidget(body_);
  fade_ = new QGraphicsOpacityEffect(body_);
  fade_->setOpacity(0);
  body_->setGraphicsEffect(fade_);
  body_->setVisible(false);
  animation_ = new QPropertyAnimation(fade_, "opacity", this);
  animation_->setDuration(kFadeMs);
  connect(animation_, &QPropertyAnimation::finished, this, [this] {
    // Hides the body only after a closing fade, so its space goes back to the layout; a finished
    // opening fade leaves it shown.
    if (!expanded_) body_->setVisible(false);
  });
}

void ExpandableCard::setExpanded(bool expanded, bool animate) {
  expanded_ = expanded;
  applyStyle();
  // A closed card keeps its body unbuilt; opening builds it.
  if (expanded) body();
  if (!body_) return;
  animation_->stop();
  // Shown before the fade starts, so the rising opacity can be seen.
  if (expanded) body_->setVisible(true);
  if (!animate) {
    fade_->setOpacity(expanded ? 1 : 0);
    body_->setVisible(expanded);
    return;
  }
  // Starts from the current opacity, so reversing mid-fade goes on from there (for example 0.4
  // down to 0) instead of jumping.
  animation_->setStartValue(fade_->opacity());
  animation_->setEndValue(expanded ? 1.0 : 0.0);
  animation_->start();
}

void ExpandableCard::setSelected(bool selected) {
  if (selected == selected_) return;
  selected_ = selected;
  applyStyle();
}

void ExpandableCard::setFramed(bool framed) {
  if (framed == framed_) return;
  framed_ = framed;
  applyStyle();
}

void ExpandableCard::applyStyle() {
  // The card paints its own frame: a style sheet per card would give each of the list's
  // hundreds of cards (and their children) a style of their own to resolve.
  arrow_->setPixmap(AppIcons::pixmap(expanded_ ? AppIcon::ChevronUp : AppIcon::ChevronDown, QColor(0x61, 0x61, 0x61), 20));
  update();
}

void ExpandableCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal border = framed_ ? 2 : 1;
  // The pen is centred on the path, so the box is inset by half the border: a 2 px frame is inset
  // 1 px and stays inside the widget.
  const QRectF box = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawRoundedRect(box, 6, 6);
  // Selected: blue at 10 % opacity over the card's white.
  if (selected_) {
    p.setBrush(QColor(33, 150, 243, 26));
    p.drawRoundedRect(box, 6, 6);
  }
  // The frame is drawn last, over the white fill and the selection tint.
  p.setPen(QPen(framed_ ? QColor(0xd3, 0x2f, 0x2f) : QColor(0xe0, 0xe0, 0xe0), border));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(box, 6, 6);
}

void ExpandableCard::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    longPressFired_ = false;
    // The timer is made at the first left press and reused for every press after it.
    if (!pressTimer_) {
      pressTimer_ = new QTimer(this);
      pressTimer_->setSingleShot(true);
      pressTimer_->setInterval(kLongPressMs);
      connect(pressTimer_, &QTimer::timeout, this, [this] {
        longPressFired_ = true;
        Q_EMIT longPressed();
      });
    }
    pressTimer_->start();
  }
  QFrame::mousePressEvent(event);
}

void ExpandableCard::mouseReleaseEvent(QMouseEvent* event) {
  // Only while the timer still runs: after a long press has fired, the release emits no `tapped`.
  // A release outside the card stops the timer but emits nothing.
  if (event->button() == Qt::LeftButton && pressTimer_ && pressTimer_->isActive()) {
    pressTimer_->stop();
    if (rect().contains(event->position().toPoint())) Q_EMIT tapped();
  }
  QFrame::mouseReleaseEvent(event);
}
