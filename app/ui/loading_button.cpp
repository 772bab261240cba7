/*
 * Builds a push button whose face is a row of spinner, icon, label and check mark between two
 * stretches, each child passing mouse events through to the button. setBusy and setIconShown
 * switch which children show, restyle paints icon and label in the foreground colour and sets the
 * background style sheet, and the size hint follows the row. The wanted state of the mark is kept
 * as a dynamic property so the mark can return when busy ends.
 */
#include "ui/loading_button.h"

#include <QHBoxLayout>
#include <QLabel>

#include "ui/busy_indicator.h"

BtnLoading::BtnLoading(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("btnLoading"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  row->addWidget(new BusyIndicator(20, 2, Qt::white, this));
  row->addSpacing(8);
}

LoadingButton::LoadingButton(AppIcon icon, const QString& label, QWidget* parent) : QPushButton(parent), icon_(icon) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  row_ = new QHBoxLayout(this);
  row_->setContentsMargins(14, 6, 14, 6);
  row_->setSpacing(6);
  row_->addStretch();
  spinner_ = new BtnLoading(this);
  spinner_->hide();
  iconLabel_ = new QLabel(this);
  label_ = label;
  textLabel_ = new QLabel(label, this);
  textLabel_->setTextFormat(Qt::PlainText);
  markLabel_ = new QLabel(this);
  markLabel_->hide();
  for (QWidget* w : {static_cast<QWidget*>(spinner_), static_cast<QWidget*>(iconLabel_),
                     static_cast<QWidget*>(textLabel_), static_cast<QWidget*>(markLabel_)}) {
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    row_->addWidget(w);
  }
  row_->addStretch();
  setAccessibleName(label);
  restyle();
}

void LoadingButton::setContent(AppIcon icon, const QString& label) {
  icon_ = icon;
  label_ = label;
  // While busy with a busy text, the label keeps showing that text; the new label waits in label_
  // until setBusy(false) puts it back.
  if (!busy_ || busyText_.isEmpty()) textLabel_->setText(label);
  setAccessibleName(label);
  restyle();
}

// Returns what the label shows, which is the busy text while busy with one rather than label_.
QString LoadingButton::label() const { return textLabel_->text(); }

void LoadingButton::setColors(const QColor& background, const QColor& foreground) {
  background_ = background;
  foreground_ = foreground;
  restyle();
}

// The value is applied as a pixel size of the label's font.
void LoadingButton::setLabelPointSize(int pixelSize) {
  QFont f = textLabel_->font();
  f.setPixelSize(pixelSize);
  textLabel_->setFont(f);
  updateGeometry();
}

void LoadingButton::setMark(const QColor& color) {
  markLabel_->setVisible(color.isValid() && !busy_);
  if (color.isValid()) markLabel_->setPixmap(AppIcons::pixmap(AppIcon::CheckCircle, color, 18));
  markLabel_->setProperty("wanted", color.isValid());
  updateGeometry();
}

bool LoadingButton::hasMark() const { return markLabel_->property("wanted").toBool(); }

void LoadingButton::setBusy(bool busy) {
  busy_ = busy;
  setEnabled(!busy);
  spinner_->setVisible(busy);
  iconLabel_->setVisible(!busy && iconShown_);
  // With no busy text only the spinner shows; with one, the spinner and that text.
  const bool showText = !busy || !busyText_.isEmpty();
  textLabel_->setText(busy && !busyText_.isEmpty() ? busyText_ : label_);
  textLabel_->setVisible(showText);
  markLabel_->setVisible(!busy && hasMark());
  updateGeometry();
}

void LoadingButton::setIconShown(bool shown) {
  iconShown_ = shown;
  iconLabel_->setVisible(shown && !busy_);
  updateGeometry();
}

QSize LoadingButton::sizeHint() const {
  const QSize content = row_->sizeHint();
  // A floor of 64 by 36 pixels keeps a text-only button with a short label at a usable size.
  return QSize(qMax(content.width(), 64), qMax(content.height(), 36));
}

void LoadingButton::restyle() {
  iconLabel_->setPixmap(AppIcons::pixmap(icon_, foreground_, 18));
  textLabel_->setStyleSheet(QStringLiteral("color: %1;").arg(foreground_.name()));
  // An invalid background clears the style sheet and leaves the style's own look; a valid one gets
  // a disabled shade 130% lighter, which a busy button shows since setBusy disables it.
  if (background_.isValid())
    setStyleSheet(QStringLiteral("QPushButton { background: %1; border: none; border-radius: 6px; }"
                                 "QPushButton:disabled { background: %2; }"
                                 "QPushButton::menu-indicator { image: none; width: 0; }")
                      .arg(background_.name(), background_.lighter(130).name()));
  else
    setStyleSheet({});
  updateGeometry();
}
