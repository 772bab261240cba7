/*
 * Builders for widgets the settings screens reuse: a divider line, a save button and a two-button
 * choice dialog. The dialog is opened modal and returned at once, so the caller reacts to it
 * through its accepted or rejected signals rather than a return code.
 */
#include "modules/settings/widgets/form_parts.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/translations.h"
#include "ui/app_icons.h"
#include "ui/app_theme.h"

namespace settings {

QFrame* makeDivider(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::HLine);
  // An HLine frame is drawn in its foreground colour, so the style sheet's color sets the shade of
  // the line.
  line->setStyleSheet(QStringLiteral("color: #e0e0e0;"));
  return line;
}

QPushButton* makeSaveButton(QWidget* parent) {
  auto* button =
      new QPushButton(AppIcons::icon(AppIcon::CheckCircle, AppTheme::kSeed), translate(QStringLiteral("save")), parent);
  button->setObjectName(QStringLiteral("saveButton"));
  button->setMinimumHeight(40);
  return button;
}

QDialog* openChoiceDialog(QWidget* context, const QString& objectName, const QString& titleKey, const QString& textKey,
                          const QString& cancelKey, const QString& acceptKey, const QColor& acceptColor) {
  // The dialog is parented to the context's top-level window; a null context gives a dialog with
  // no parent.
  auto* dialog = new QDialog(context ? context->window() : nullptr);
  dialog->setObjectName(objectName);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setModal(true);
  dialog->setWindowTitle(translate(titleKey));
  auto* layout = new QVBoxLayout(dialog);
  layout->setContentsMargins(24, 20, 24, 16);
  layout->setSpacing(16);
  auto* title = new QLabel(translate(titleKey), dialog);
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  layout->addWidget(title);
  auto* text = new QLabel(translate(textKey), dialog);
  text->setWordWrap(true);
  layout->addWidget(text);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* cancel = new QPushButton(translate(cancelKey), dialog);
  cancel->setObjectName(cancelKey + QStringLiteral("Button"));
  cancel->setFlat(true);
  cancel->setAutoDefault(false);
  auto* accept = new QPushButton(translate(acceptKey), dialog);
  accept->setObjectName(acceptKey + QStringLiteral("Button"));
  accept->setAutoDefault(false);
  // A default-constructed QColor is invalid, so the accept button keeps its normal look unless a
  // colour is passed.
  if (acceptColor.isValid()) accept->setStyleSheet(QStringLiteral("QPushButton { color: %1; }").arg(acceptColor.name()));
  buttons->addWidget(cancel);
  buttons->addWidget(accept);
  layout->addLayout(buttons);
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  QObject::connect(accept, &QPushButton::clicked, dialog, &QDialog::accept);
  // open() returns immediately, and because the dialog deletes itself when closed, the returned
  // pointer is only good until then.
  dialog->open();
  return dialog;
}

}  // namespace settings
