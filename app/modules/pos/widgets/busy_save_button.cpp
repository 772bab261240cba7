/*
 * Lays out a spinner, a save icon and a text label inside a push button. setBusy swaps the spinner
 * for the icon and disables the button while busy. The constructor ends in the idle state.
 */
#include "modules/pos/widgets/busy_save_button.h"

#include <QHBoxLayout>
#include <QLabel>

#include "config/translations.h"
#include "modules/pos/products/views/form_parts.h"
#include "ui/app_icons.h"
#include "ui/busy_indicator.h"

BusySaveButton::BusySaveButton(QWidget* parent) : QPushButton(parent) {
  setObjectName(QStringLiteral("saveButton"));
  setStyleSheet(FormParts::primaryButtonStyle());
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(16, 0, 16, 0);
  row->addStretch();
  spinner_ = new BusyIndicator(16, 2, Qt::white, this);
  row->addWidget(spinner_);
  icon_ = new QLabel(this);
  icon_->setPixmap(AppIcons::pixmap(AppIcon::Save, Qt::white, 18));
  icon_->setStyleSheet(QStringLiteral("background: transparent;"));
  row->addWidget(icon_);
  text_ = new QLabel(this);
  text_->setStyleSheet(QStringLiteral("color: white; font-weight: bold; background: transparent;"));
  row->addWidget(text_);
  row->addStretch();
  setBusy(false, {});
}

void BusySaveButton::setBusy(bool busy, const QString& busyText) {
  setEnabled(!busy);
  spinner_->setVisible(busy);
  icon_->setVisible(!busy);
  // Leaving busy always restores the translated "save" text, so label() reports whichever text is
  // shown.
  text_->setText(busy ? busyText : translate(QStringLiteral("save")));
}

QString BusySaveButton::label() const { return text_->text(); }
