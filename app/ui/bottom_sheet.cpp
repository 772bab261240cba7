/*
 * Makes a full-window child that paints a translucent scrim and holds a rounded panel with a
 * handle above the given content. show() builds the sheet, places it and closes it when the
 * context widget is destroyed. place() sizes the overlay to the window and the panel to its
 * preferred height; the event filter reruns it on window resizes and panel layout changes. A click
 * outside the panel or Escape calls close(), which emits closed(), and WA_DeleteOnClose then
 * deletes the sheet.
 */
#include "ui/bottom_sheet.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

BottomSheet::BottomSheet(QWidget* window, QWidget* content) : QWidget(window), content_(content) {
  setObjectName(QStringLiteral("bottomSheet"));
  setAttribute(Qt::WA_DeleteOnClose);
  setFocusPolicy(Qt::StrongFocus);
  panel_ = new QFrame(this);
  panel_->setObjectName(QStringLiteral("bottomSheetPanel"));
  panel_->setAttribute(Qt::WA_StyledBackground);
  panel_->setStyleSheet(QStringLiteral("#bottomSheetPanel { background: palette(base); border-top-left-radius: 16px;"
                                       " border-top-right-radius: 16px; }"));
  auto* layout = new QVBoxLayout(panel_);
  layout->setContentsMargins(16, 8, 16, 16);
  auto* handle = new QFrame(panel_);
  handle->setFixedSize(40, 4);
  handle->setStyleSheet(QStringLiteral("background: #bdbdbd; border-radius: 2px;"));
  layout->addWidget(handle, 0, Qt::AlignHCenter);
  // Reparenting hands the content to the panel, so it is deleted along with the sheet.
  content->setParent(panel_);
  layout->addWidget(content);
  window->installEventFilter(this);
  // Content that grows or shrinks (a search with results) takes the sheet along.
  panel_->installEventFilter(this);
}

BottomSheet* BottomSheet::show(QWidget* context, QWidget* content) {
  QWidget* window = context->window();
  auto* sheet = new BottomSheet(window, content);
  // A sheet belongs to its screen: it goes when the screen goes.
  connect(context, &QObject::destroyed, sheet, &QWidget::close);
  sheet->place();
  sheet->QWidget::show();
  sheet->raise();
  sheet->setFocus();
  return sheet;
}

BottomSheet* BottomSheet::openIn(QWidget* widget) {
  if (!widget) return nullptr;
  // Only the window's direct children are searched. The walk goes from the last in child order
  // backwards and skips hidden sheets.
  const auto sheets = widget->window()->findChildren<BottomSheet*>(Qt::FindDirectChildrenOnly);
  for (auto it = sheets.rbegin(); it != sheets.rend(); ++it)
    if ((*it)->isVisible()) return *it;
  return nullptr;
}

void BottomSheet::place() {
  QWidget* window = parentWidget();
  setGeometry(window->rect());
  const int width = qMin(window->width(), 640);
  // Width is capped at 640 and height at nine tenths of the window: a window 1000 px tall limits
  // the panel to 900. The panel is centred and sits flush with the bottom.
  const int height = qMin(panel_->sizeHint().height(), window->height() * 9 / 10);
  panel_->setGeometry((window->width() - width) / 2, window->height() - height, width, height);
}

void BottomSheet::mousePressEvent(QMouseEvent* event) {
  if (!panel_->geometry().contains(event->position().toPoint())) close();
}

void BottomSheet::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void BottomSheet::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(0, 0, 0, 80));
}

void BottomSheet::closeEvent(QCloseEvent* event) {
  Q_EMIT closed();
  QWidget::closeEvent(event);
}

bool BottomSheet::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) place();
  if (watched == panel_ && event->type() == QEvent::LayoutRequest) place();
  return QWidget::eventFilter(watched, event);
}
