/*
 * Shows one picture fetched through fetchTokenImage, with a stacked spinner, broken icon or
 * painted image. reload increases a generation counter, so only the newest fetch may change state.
 * setState switches the stack page and updates the geometry, because the height follows the
 * picture's aspect ratio once it is shown. The picture is painted directly in paintEvent, cropped
 * to fill, and the empty top page only occupies the stack slot.
 */
#include "modules/galleries/widgets/token_image.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "modules/galleries/services/token_image_fetch.h"
#include "ui/app_icons.h"
#include "ui/busy_indicator.h"

namespace galleries {

// A 28 px grey busy indicator, centred in its box.
QWidget* pictureSpinner(QWidget* parent) {
  auto* box = new QWidget(parent);
  box->setObjectName(QStringLiteral("pictureSpinner"));
  auto* layout = new QVBoxLayout(box);
  layout->addWidget(new BusyIndicator(28, 3, QColor(0x9e, 0x9e, 0x9e), box), 0, Qt::AlignCenter);
  return box;
}

QWidget* brokenPicture(QWidget* parent, int size) {
  auto* icon = new QLabel(parent);
  icon->setObjectName(QStringLiteral("brokenPicture"));
  icon->setAlignment(Qt::AlignCenter);
  icon->setPixmap(AppIcons::pixmap(AppIcon::BrokenImage, QColor(0x9e, 0x9e, 0x9e), size));
  icon->setMinimumSize(size, size);
  return icon;
}

// A static entry point that forwards to the fetch service.
QFuture<QByteArray> TokenImage::fetchTokenImage(const QString& address) { return galleries::fetchTokenImage(address); }

TokenImage::TokenImage(const QString& address, QWidget* parent) : QWidget(parent), address_(address) {
  setObjectName(QStringLiteral("tokenImage"));
  QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  // setState picks pages by int(state), so this insertion order ties pages 0, 1 and 2 to the State
  // values with those numbers.
  stack_ = new QStackedLayout(this);
  stack_->addWidget(pictureSpinner(this));
  stack_->addWidget(brokenPicture(this));
  picture_ = new QWidget(this);  // the picture itself is painted by this widget
  picture_->setAttribute(Qt::WA_TransparentForMouseEvents);
  stack_->addWidget(picture_);
  reload();
}

void TokenImage::reload() {
  // Only the newest reload's reply is applied; a slower reply from an earlier call finds a
  // different generation and is dropped.
  const int generation = ++generation_;
  setState(State::Loading);
  QPointer<TokenImage> self(this);
  fetchTokenImage(address_).then(this, [self, generation](const QByteArray& bytes) {
    if (!self || generation != self->generation_) return;
    self->image_ = QImage::fromData(bytes);
    self->setState(self->image_.isNull() ? State::Broken : State::Shown);
  });
}

void TokenImage::setState(State state) {
  state_ = state;
  stack_->setCurrentIndex(int(state));
  // The height-for-width changes with the state, so the layout must ask again.
  updateGeometry();
  update();
}

QSize TokenImage::sizeHint() const { return QSize(400, heightForWidth(400)); }

int TokenImage::heightForWidth(int width) const {
  // 120 px while loading or broken.
  if (state_ != State::Shown || image_.width() <= 0) return 120;
  // Example: an 800x600 picture at width 400 gives 600*400/800 = 300.
  return qMax(1, image_.height() * width / image_.width());
}

void TokenImage::paintEvent(QPaintEvent*) {
  if (state_ != State::Shown) return;
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  // Cropped to fill: scaled until both sides cover the widget, centred.
  const QSizeF scaled = QSizeF(image_.size()).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
  const QRectF target((width() - scaled.width()) / 2, (height() - scaled.height()) / 2, scaled.width(), scaled.height());
  p.setClipRect(rect());
  p.drawImage(target, image_);
}

}  // namespace galleries
