/*
 * Shows full-screen pictures, one stacked page per address, each fetched the first time it becomes
 * current. setCurrentIndex is the single way pages change: buttons, arrow keys and a horizontal
 * wheel all call it, and it bounds-checks, switches the page, starts the load and updates the side
 * arrows. Each page shows a spinner until fetchTokenImage answers, then a zoomable image or a
 * broken-picture icon. The overlay buttons sit outside the layout, so placeOverlay positions them
 * again on every resize.
 */
#include "modules/galleries/views/gallery_view.h"

#include <QImage>
#include <QKeyEvent>
#include <QPointer>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "modules/galleries/services/token_image_fetch.h"
#include "modules/galleries/widgets/token_image.h"
#include "modules/galleries/widgets/zoom_image.h"
#include "ui/app_icons.h"
#include "ui/navigator.h"

namespace galleries {

namespace {
// Overlay buttons are children of the view but not in its layout, so only placeOverlay positions
// them.
QToolButton* overlayButton(QWidget* parent, const QString& name, const QIcon& icon, int size) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setIcon(icon);
  button->setIconSize(QSize(size, size));
  button->setAutoRaise(true);
  button->setCursor(Qt::PointingHandCursor);
  button->setStyleSheet(QStringLiteral("QToolButton { background: transparent; border: none; }"));
  return button;
}

// A page holder that gets its content once the picture has arrived.
class PicturePage : public QWidget {
 public:
  explicit PicturePage(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
  }
  // Set on first load, so each page fetches its picture once however often it is revisited.
  bool started = false;
  // Deletes whatever the page held (the spinner) before adding the new content.
  void setContent(QWidget* content) {
    while (QLayoutItem* item = layout()->takeAt(0)) {
      delete item->widget();
      delete item;
    }
    layout()->addWidget(content);
  }
};
}  // namespace

GalleryView::GalleryView(const QStringList& images, int initialIndex, QWidget* parent)
    : QWidget(parent), images_(images) {
  setObjectName(QStringLiteral("galleryView"));
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(QStringLiteral("#galleryView { background: black; }"));
  setFocusPolicy(Qt::StrongFocus);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  pages_ = new QStackedWidget(this);
  pages_->setObjectName(QStringLiteral("galleryPages"));
  // Empty pages are created up front so that stack indices equal image indices.
  for (int i = 0; i < images_.size(); ++i) pages_->addWidget(new PicturePage(pages_));
  layout->addWidget(pages_);

  close_ = overlayButton(this, QStringLiteral("galleryCloseButton"), AppIcons::icon(AppIcon::Close, Qt::white), 30);
  connect(close_, &QToolButton::clicked, this, [this] {
    // Without a Navigator above this view, the close button does nothing.
    if (Navigator* nav = Navigator::of(this)) nav->pop();
  });
  previous_ = overlayButton(this, QStringLiteral("galleryPreviousButton"), AppIcons::icon(AppIcon::Back, Qt::white), 30);
  next_ = overlayButton(this, QStringLiteral("galleryNextButton"), AppIcons::icon(AppIcon::Send, Qt::white), 26);
  connect(previous_, &QToolButton::clicked, this, [this] { setCurrentIndex(currentIndex() - 1); });
  connect(next_, &QToolButton::clicked, this, [this] { setCurrentIndex(currentIndex() + 1); });

  // Clamped, so with 3 images an initialIndex of 7 opens page 2 and -1 opens page 0. An empty list
  // sets no page.
  if (!images_.isEmpty()) setCurrentIndex(std::clamp(initialIndex, 0, int(images_.size()) - 1));
  placeOverlay();
}

int GalleryView::currentIndex() const { return pages_->currentIndex(); }
QWidget* GalleryView::page(int index) const { return pages_->widget(index); }

void GalleryView::setCurrentIndex(int index) {
  // Out-of-range moves are ignored, so paging stops at the first and last pictures.
  if (index < 0 || index >= images_.size()) return;
  pages_->setCurrentIndex(index);
  load(index);
  previous_->setVisible(index > 0);
  // With 3 pictures, index 2 hides the next arrow and index 0 hides the previous one.
  next_->setVisible(index + 1 < images_.size());
}

void GalleryView::load(int index) {
  auto* page = static_cast<PicturePage*>(pages_->widget(index));
  if (page->started) return;
  page->started = true;
  page->setContent(pictureSpinner(page));
  // The guarded pointer lets the reply be dropped if the page is gone before the picture arrives.
  QPointer<PicturePage> target(page);
  fetchTokenImage(images_[index]).then(this, [target](const QByteArray& bytes) {
    if (!target) return;
    const QImage image = QImage::fromData(bytes);
    // A failed fetch gives a null array, which does not decode, so it shows the broken icon.
    target->setContent(image.isNull() ? brokenPicture(target) : static_cast<QWidget*>(new ZoomImage(image, target)));
  });
}

void GalleryView::placeOverlay() {
  // 40 px from the top and 20 px from the right edge.
  close_->adjustSize();
  close_->move(width() - 20 - close_->width(), 40);
  close_->raise();
  previous_->adjustSize();
  next_->adjustSize();
  // The side arrows sit 12 px from each edge, centred vertically.
  previous_->move(12, (height() - previous_->height()) / 2);
  next_->move(width() - 12 - next_->width(), (height() - next_->height()) / 2);
  previous_->raise();
  next_->raise();
}

void GalleryView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The overlay is outside the layout, so it must be placed again on every size change.
  placeOverlay();
}

void GalleryView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Left) return setCurrentIndex(currentIndex() - 1);
  if (event->key() == Qt::Key_Right) return setCurrentIndex(currentIndex() + 1);
  QWidget::keyPressEvent(event);
}

void GalleryView::wheelEvent(QWheelEvent* event) {
  const int dx = event->angleDelta().x();
  if (dx == 0) return QWidget::wheelEvent(event);
  // Scrolling left (negative dx) goes to the next picture. Each wheel event moves one page,
  // whatever its size.
  setCurrentIndex(currentIndex() + (dx < 0 ? 1 : -1));
  event->accept();
}

}  // namespace galleries
