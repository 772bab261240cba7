/*
 * Frames the category menu in a grey box with a narrow drag handle to its right, and keeps box and
 * menu at one shared width. A press on the handle records the pointer's global x and the current
 * width. Each move with the left button held asks setMenuWidth for the start width plus the
 * distance dragged. setMenuWidth clamps that request and animates box and menu to it over 50 ms.
 * The first show replaces the default width with a tenth of the window's width.
 */
#include "modules/categories/widgets/resizable_left_menu.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>

#include "modules/categories/widgets/left_menu.h"

namespace categories {

namespace {
// Light grey with two short vertical lines in the middle.
class Handle : public QWidget {
 public:
  explicit Handle(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("menuResizeHandle"));
    // The fixed width matches kHandleWidth, and the cursor shows that the handle drags sideways.
    setFixedWidth(ResizableLeftMenu::kHandleWidth);
    setCursor(Qt::SizeHorCursor);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QColor(0xee, 0xee, 0xee));
    p.setPen(QPen(QColor(0x9e, 0x9e, 0x9e), 1));
    // The two grip lines are 20 px tall, centred vertically, at x 3 and 6 of the strip.
    const int mid = height() / 2;
    p.drawLine(3, mid - 10, 3, mid + 10);
    p.drawLine(6, mid - 10, 6, mid + 10);
  }
};
}  // namespace

ResizableLeftMenu::ResizableLeftMenu(CategoryMenuViewModel* menu, ApiLoadViewModel* api, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("categoryMenuFrame"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  box_ = new QWidget(this);
  box_->setObjectName(QStringLiteral("categoryMenuBox"));
  // WA_StyledBackground lets the stylesheet background paint on a plain QWidget.
  box_->setAttribute(Qt::WA_StyledBackground);
  box_->setStyleSheet(QStringLiteral("#categoryMenuBox { background: #f5f5f5; }"));
  auto* boxLayout = new QVBoxLayout(box_);
  boxLayout->setContentsMargins(0, 0, 0, 0);
  menu_ = new LeftMenu(menu, api, box_);
  boxLayout->addWidget(menu_);
  row->addWidget(box_);
  handle_ = new Handle(this);
  // The frame filters the handle's mouse events itself, so Handle needs no signals.
  handle_->installEventFilter(this);
  row->addWidget(handle_);

  animation_ = new QVariantAnimation(this);
  animation_->setDuration(50);
  // Every animation step sets both widths, so box and menu never differ while it runs.
  connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
    box_->setFixedWidth(value.toInt());
    menu_->setMenuWidth(value.toInt());
  });
  box_->setFixedWidth(width_);
  menu_->setMenuWidth(width_);
}

// Example: 50 becomes 100, 250.7 becomes 250 (truncated after clamping), 900 becomes 400.
int ResizableLeftMenu::clampWidth(double width) { return int(std::clamp(width, double(minWidth), double(maxWidth))); }

// A 1600 px window gives 160; below 1000 px the menu starts at 100, above 4000 px at 400.
int ResizableLeftMenu::initialWidth(int windowWidth) { return clampWidth(windowWidth * 0.1); }

void ResizableLeftMenu::setMenuWidth(double width) {
  const int target = clampWidth(width);
  // An unchanged target does nothing, so moves within the same pixel do not restart the animation.
  if (target == width_) return;
  animation_->stop();
  // Starts from the box's current width, so an interrupted animation continues from where it
  // stands; falls back to width_ while the box reports no width.
  animation_->setStartValue(box_->width() > 0 ? box_->width() : width_);
  animation_->setEndValue(target);
  // width_ takes the target at once, so menuWidth() and the next drag start see the goal, not the
  // frame shown mid-animation.
  width_ = target;
  animation_->start();
}

void ResizableLeftMenu::showEvent(QShowEvent* event) {
  // Runs on the first show only, so a dragged width survives hiding and showing again.
  if (!sized_) {
    sized_ = true;
    // Qt's window width is already in logical pixels.
    width_ = initialWidth(window()->width());
    box_->setFixedWidth(width_);
    menu_->setMenuWidth(width_);
  }
  QWidget::showEvent(event);
}

bool ResizableLeftMenu::eventFilter(QObject* watched, QEvent* event) {
  if (watched == handle_) {
    if (event->type() == QEvent::MouseButtonPress) {
      auto* e = static_cast<QMouseEvent*>(event);
      // Global coordinates keep the distance steady while the handle itself moves with the growing
      // box.
      dragStartX_ = int(e->globalPosition().x());
      dragStartWidth_ = width_;
      return true;
    }
    if (event->type() == QEvent::MouseMove) {
      auto* e = static_cast<QMouseEvent*>(event);
      // Moves without the left button are swallowed but change nothing.
      if (e->buttons() & Qt::LeftButton) setMenuWidth(dragStartWidth_ + (e->globalPosition().x() - dragStartX_));
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace categories
