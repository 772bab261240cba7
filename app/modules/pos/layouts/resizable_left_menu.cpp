/*
 * Draws the left icon bar and resizes it by drag. The navigation buttons, the close button, the
 * inner column, the scroll viewport and the bar itself all pass their mouse events through
 * eventFilter. eventFilter records a press, turns it into a drag once the pointer passes the
 * platform drag distance, and then passes a new width to setBarWidth. setBarWidth clamps that
 * target and animates the fixed width toward it, so width_ holds the target while the visible
 * width can still lag behind.
 */
#include "modules/pos/layouts/resizable_left_menu.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "config/translations.h"
#include "ui/app_icons.h"
#include "ui/navigator.h"

namespace {
// One navigation button: its icon, its tooltip and the route it pushes.
struct Entry {
  AppIcon icon;
  QString tooltip;
  QString route;
};
}  // namespace

ResizableLeftMenu::ResizableLeftMenu(qreal minWidth, qreal maxWidth, std::function<void()> onClose, QWidget* parent)
    : QWidget(parent), min_(minWidth), max_(maxWidth), width_(minWidth), onClose_(std::move(onClose)),
      animation_(new QVariantAnimation(this)) {
  setObjectName(QStringLiteral("resizableLeftMenu"));
  setCursor(Qt::SplitHCursor);
  setFixedWidth(int(width_));
  animation_->setDuration(120);
  // The animation drives the real width: each frame fixes the widget to the interpolated value.
  connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { setFixedWidth(v.toInt()); });

  auto* outer = new QVBoxLayout(this);
  // The 1-pixel right margin keeps the border line that paintEvent draws from being covered by the
  // scroll area.
  outer->setContentsMargins(0, 0, 1, 0);
  auto* scroll = new QScrollArea(this);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setWidgetResizable(true);
  scroll->setStyleSheet(QStringLiteral("background: transparent;"));
  auto* column = new QWidget(scroll);
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 8, 0, 8);
  layout->setSpacing(4);
  scroll->setWidget(column);
  outer->addWidget(scroll);

  const QString create = translate(QStringLiteral("create")) + QLatin1Char(' ');
  const QList<Entry> entries{
      {AppIcon::BagAdd, create + translate(QStringLiteral("product")), QStringLiteral("/pos-product-add")},
      {AppIcon::Bag, translate(QStringLiteral("product")), QStringLiteral("/pos-product")},
      {AppIcon::WarehouseAdd, create + translate(QStringLiteral("stock")), QStringLiteral("/pos-stock-add")},
      {AppIcon::Warehouse, translate(QStringLiteral("stock")), QStringLiteral("/pos-stock")},
      {AppIcon::List, translate(QStringLiteral("pos")), QStringLiteral("/pos-action")},
      {AppIcon::Gear, translate(QStringLiteral("setting")), QStringLiteral("/settings")},
  };
  for (const Entry& e : entries) {
    QToolButton* button = addButton(e.icon, e.tooltip);
    const QString route = e.route;
    connect(button, &QToolButton::clicked, this, [this, route] {
      if (Navigator* nav = Navigator::of(this)) nav->pushNamed(route);
    });
    layout->addWidget(button, 0, Qt::AlignHCenter);
  }
  close_ = new QToolButton(column);
  close_->setObjectName(QStringLiteral("leftMenuClose"));
  close_->setIcon(AppIcons::icon(AppIcon::Close, QColor(0xe5, 0x39, 0x35)));
  close_->setIconSize(QSize(24, 24));
  close_->setAutoRaise(true);
  close_->setEnabled(bool(onClose_));
  close_->installEventFilter(this);
  connect(close_, &QToolButton::clicked, this, [this] {
    if (onClose_) onClose_();
  });
  layout->addWidget(close_, 0, Qt::AlignHCenter);
  layout->addStretch();

  // The drag works over the buttons too.
  column->installEventFilter(this);
  scroll->viewport()->installEventFilter(this);
  installEventFilter(this);
}

QToolButton* ResizableLeftMenu::addButton(AppIcon icon, const QString& tooltip) {
  auto* button = new QToolButton(this);
  button->setIcon(AppIcons::icon(icon));
  button->setIconSize(QSize(26, 26));
  button->setToolTip(tooltip);
  button->setAutoRaise(true);
  button->installEventFilter(this);
  buttons_ << button;
  return button;
}

void ResizableLeftMenu::setBarWidth(qreal width) {
  // For example, with limits of 50 and 100, a target of 130 becomes 100 and a target of 20 becomes
  // 50.
  width_ = qBound(min_, width, max_);
  // Restarting from the current visible width lets a new target take over a running animation
  // without a jump.
  animation_->stop();
  animation_->setStartValue(this->width());
  animation_->setEndValue(int(width_));
  animation_->start();
}

void ResizableLeftMenu::dragBy(qreal dx) { setBarWidth(width_ + dx); }

bool ResizableLeftMenu::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* e = static_cast<QMouseEvent*>(event);
      if (e->button() == Qt::LeftButton) {
        pressed_ = true;
        dragging_ = false;
        pressX_ = e->globalPosition().x();
        // Each move sets an absolute width measured from the press, not from the previous move.
        // For example, with pressWidth_ at 50 and the pointer 30 pixels to the right, the target
        // is 80.
        pressWidth_ = width_;
      }
      break;
    }
    case QEvent::MouseMove: {
      auto* e = static_cast<QMouseEvent*>(event);
      if (!pressed_) break;
      const qreal dx = e->globalPosition().x() - pressX_;
      // Movement below the drag distance still ends as a normal click. Beyond it the press becomes
      // a drag, and a button under the pointer is set back to not-down so it does not look
      // pressed.
      if (!dragging_ && qAbs(dx) >= QApplication::startDragDistance()) {
        dragging_ = true;
        if (auto* button = qobject_cast<QToolButton*>(watched)) button->setDown(false);
      }
      if (dragging_) {
        setBarWidth(pressWidth_ + dx);
        // Consuming the move keeps the watched widget from handling it while the drag lasts.
        return true;
      }
      break;
    }
    case QEvent::MouseButtonRelease:
      if (pressed_) {
        pressed_ = false;
        // A drag that started on a button does not click it.
        if (dragging_) {
          dragging_ = false;
          return true;
        }
      }
      break;
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

void ResizableLeftMenu::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(0xfa, 0xfa, 0xfa));
  p.setPen(QPen(QColor(0xbd, 0xbd, 0xbd), 0.8));
  // The line sits half its 0.8 pen width inside the right edge, so the whole stroke stays within
  // the widget.
  p.drawLine(QPointF(width() - 0.4, 0), QPointF(width() - 0.4, height()));
}
