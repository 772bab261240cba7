/*
 * Builds the bottom message bar and runs sending. The host's line edit is moved into the bar, and
 * Return or the send button both call send. The picture button opens a picker in a bottom sheet;
 * the chosen paths replace the view model's selection and set the red badge count. send takes the
 * trimmed text and the selected images, calls the host's action, and keeps the button disabled
 * until the future ends. The field, the selection and the badge are cleared only when the action
 * reports success.
 */
#include "modules/comments/widgets/keyboard.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "modules/galleries/viewmodels/image_picker_view_model.h"
#include "modules/galleries/widgets/image_picker_cropper.h"
#include "ui/app_icons.h"
#include "ui/bottom_sheet.h"

namespace comments {

Keyboard::Keyboard(QLineEdit* field, galleries::ImagePickerViewModel* pictures, SendAction onSend,
                   const QList<QWidget*>& controls, QWidget* parent)
    : QWidget(parent), field_(field), pictures_(pictures), onSend_(std::move(onSend)) {
  setObjectName(QStringLiteral("commentKeyboard"));
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(QStringLiteral("#commentKeyboard { background: white; }"));
  auto* shadow = new QGraphicsDropShadowEffect(this);
  shadow->setBlurRadius(8);
  shadow->setOffset(0, -1);
  shadow->setColor(QColor(0, 0, 0, 30));
  // The shadow is offset one pixel upward, so it falls on the content above the bar.
  setGraphicsEffect(shadow);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(8, 6, 8, 6);
  column->setSpacing(6);

  auto* top = new QHBoxLayout;
  pictureButton_ = new QToolButton(this);
  pictureButton_->setObjectName(QStringLiteral("pictureButton"));
  pictureButton_->setIcon(AppIcons::icon(AppIcon::Picture, QColor(0x75, 0x75, 0x75)));
  pictureButton_->setIconSize(QSize(24, 24));
  pictureButton_->setAutoRaise(true);
  pictureButton_->setFixedSize(34, 30);
  connect(pictureButton_, &QToolButton::clicked, this, &Keyboard::pickPictures);
  // As a child of the 34 x 30 picture button, moved to (18, 0), the 16px badge sits on the
  // button's top-right corner.
  badge_ = new QLabel(pictureButton_);
  badge_->setObjectName(QStringLiteral("pictureBadge"));
  badge_->setAlignment(Qt::AlignCenter);
  badge_->setFixedSize(16, 16);
  badge_->move(18, 0);
  badge_->setStyleSheet(QStringLiteral("#pictureBadge { background: red; color: white; font-weight: bold; font-size: 10px; border-radius: 8px; }"));
  badge_->hide();
  top->addWidget(pictureButton_);
  // The host's controls follow the picture button, and the stretch keeps them all on the left.
  for (QWidget* control : controls) top->addWidget(control);
  top->addStretch(1);
  column->addLayout(top);

  auto* bottom = new QHBoxLayout;
  bottom->setSpacing(8);
  // Reparenting gives the bar ownership of the field, which the caller created.
  field_->setParent(this);
  field_->setObjectName(QStringLiteral("commentField"));
  field_->setPlaceholderText(QStringLiteral("Type a message..."));
  field_->setStyleSheet(QStringLiteral("#commentField { background: #eeeeee; border: none; border-radius: 20px; padding: 8px 16px; }"));
  connect(field_, &QLineEdit::returnPressed, this, &Keyboard::send);
  bottom->addWidget(field_, 1);
  send_ = new QToolButton(this);
  send_->setObjectName(QStringLiteral("sendButton"));
  send_->setIcon(AppIcons::icon(AppIcon::Send, Qt::white));
  send_->setIconSize(QSize(20, 20));
  send_->setFixedSize(40, 40);
  send_->setStyleSheet(QStringLiteral("QToolButton { background: #1976d2; border-radius: 20px; } QToolButton:disabled { background: #90caf9; }"));
  connect(send_, &QToolButton::clicked, this, &Keyboard::send);
  bottom->addWidget(send_);
  column->addLayout(bottom);
}

// The count is kept for badgeCount(); zero hides the badge but still sets its text.
void Keyboard::setBadge(int count) {
  badgeCount_ = count;
  badge_->setText(QString::number(count));
  badge_->setVisible(count > 0);
}

void Keyboard::pickPictures() {
  auto* content = new QWidget;
  auto* padding = new QVBoxLayout(content);
  padding->setContentsMargins(16, 16, 16, 16);
  // The bottom sheet can outlive the bar, so the callback reaches it only while it still exists.
  QPointer<Keyboard> self(this);
  padding->addWidget(new galleries::ImagePickerCropper([self](const QStringList& paths) {
    if (self) self->takePictures(paths);
  }));
  BottomSheet::show(this, content);
}

void Keyboard::takePictures(const QStringList& paths) {
  if (pictures_) {
    // A new pick replaces the earlier selection rather than adding to it; an empty list clears it.
    pictures_->clearImages();
    for (const QString& path : paths) pictures_->addImage(path);
  }
  // The badge follows the reported paths, so it shows the count even when there is no picture view
  // model.
  setBadge(int(paths.size()));
}

void Keyboard::send() {
  // The flag stops a second send while one is running, since Return still works while the button
  // is disabled.
  if (sending_ || !onSend_) return;
  const QString text = field_->text().trimmed();
  const QStringList images = pictures_ ? pictures_->selectedImages() : QStringList();
  // A message with neither text nor pictures is not sent.
  if (text.isEmpty() && images.isEmpty()) return;
  sending_ = true;
  send_->setEnabled(false);
  // The continuation runs in the bar's context. On failure it only enables the button again, so
  // the text and pictures stay for another try.
  onSend_(text, images).then(this, [this](bool sent) {
    sending_ = false;
    send_->setEnabled(true);
    if (!sent) return;
    field_->clear();
    if (pictures_) pictures_->clearImages();
    setBadge(0);
  });
}

}  // namespace comments
