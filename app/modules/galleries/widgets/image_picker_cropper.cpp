/*
 * Provides a button that opens a multi-file picture picker, shows the chosen files as cropped 100
 * x 100 icons in a wrapping list and passes the paths to a callback. The picker is a replaceable
 * function, openPictures by default. Each non-empty pick replaces the previous choice and its
 * previews, while a cancelled or empty pick leaves them as they were.
 */
#include "modules/galleries/widgets/image_picker_cropper.h"

#include <QImageReader>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/app_icons.h"
#include "ui/file_dialogs.h"

namespace galleries {

namespace {
QStringList openPictures(QWidget* parent) {
  QStringList patterns;
  // The filter lists every format Qt can read here, as "*.png *.jpg ..." joined by spaces.
  for (const QByteArray& format : QImageReader::supportedImageFormats()) patterns << QStringLiteral("*.") + QString::fromLatin1(format);
  return FileDialogs::openFiles(parent, FileDialogs::Files::Pictures, QStringLiteral("Chọn ảnh"),
                                QStringLiteral("Ảnh (%1)").arg(patterns.join(QLatin1Char(' '))));
}

QPixmap preview(const QString& path) {
  QImageReader reader(path);
  // Auto-transform applies the orientation stored in the file, so camera pictures are not shown
  // sideways.
  reader.setAutoTransform(true);
  const QImage image = reader.read();
  // Files that cannot be read still get a preview: a grey broken-picture icon.
  if (image.isNull()) return AppIcons::pixmap(AppIcon::BrokenImage, QColor(0x9e, 0x9e, 0x9e), 100);
  // Cropped to fill the 100 x 100 square.
  const QImage filled = image.scaled(100, 100, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
  // Example: a 400x200 picture is expanded to 200x100, and the copy starts at x=50, y=0.
  return QPixmap::fromImage(filled.copy((filled.width() - 100) / 2, (filled.height() - 100) / 2, 100, 100));
}
}  // namespace

ImagePickerCropper::ImagePickerCropper(std::function<void(const QStringList&)> onPicked, QWidget* parent)
    : QWidget(parent), picker(openPictures), onPicked_(std::move(onPicked)) {
  setObjectName(QStringLiteral("imagePickerCropper"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 16);
  layout->setSpacing(12);
  button_ = new QPushButton(AppIcons::icon(AppIcon::PhotoLibrary), QStringLiteral("Chọn ảnh"), this);
  button_->setObjectName(QStringLiteral("pickImagesButton"));
  connect(button_, &QPushButton::clicked, this, &ImagePickerCropper::pick);
  layout->addWidget(button_, 0, Qt::AlignLeft);

  previews_ = new QListWidget(this);
  previews_->setObjectName(QStringLiteral("imagePreviewsList"));
  previews_->setViewMode(QListView::IconMode);
  previews_->setFlow(QListView::LeftToRight);
  previews_->setWrapping(true);
  previews_->setResizeMode(QListView::Adjust);
  previews_->setMovement(QListView::Static);
  previews_->setIconSize(QSize(100, 100));
  previews_->setGridSize(QSize(108, 108));  // 8 px between previews both ways
  previews_->setFrameShape(QFrame::NoFrame);
  previews_->setSelectionMode(QAbstractItemView::NoSelection);
  previews_->hide();
  layout->addWidget(previews_);
}

void ImagePickerCropper::pick() {
  // An unset picker counts as an empty pick.
  const QStringList files = picker ? picker(this) : QStringList();
  if (files.isEmpty()) return;
  chosen_ = files;
  // Previews are replaced, not added to, matching chosen_.
  previews_->clear();
  for (const QString& path : files) previews_->addItem(new QListWidgetItem(QIcon(preview(path)), QString()));
  previews_->setVisible(true);
  if (onPicked_) onPicked_(files);
}

}  // namespace galleries
