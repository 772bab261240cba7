/*
 * Builds a modal editor for one setting and picks its input from the entry's type and code: a
 * combo box for an "option" entry whose code has labels, a password line for a secret, or else a
 * plain text box. The dialog keeps its own copy of the entry. On save it writes the edited value
 * and the kept description into that copy, accepts, and hands the copy to the callback. Cancel
 * only rejects, and the dialog deletes itself when closed.
 */
#include "modules/settings/widgets/edit_setting_dialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "config/translations.h"
#include "modules/settings/models/default_configs.h"
#include "ui/app_icons.h"
#include "ui/app_theme.h"

namespace settings {

EditSettingDialog::EditSettingDialog(const SettingModel& entry, std::function<void(const SettingModel&)> onSaved,
                                     QWidget* parent)
    : QDialog(parent), entry_(entry), onSaved_(std::move(onSaved)), description_(entry.description.value_or(QString())) {
  setObjectName(QStringLiteral("editSettingDialog"));
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(true);
  setWindowTitle(translate(entry.name));
  setMinimumWidth(460);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(20, 16, 20, 12);
  layout->setSpacing(12);

  auto* header = new QLabel(translate(entry.name), this);
  header->setObjectName(QStringLiteral("editTitle"));
  header->setWordWrap(true);
  QFont bold = header->font();
  bold.setBold(true);
  bold.setPointSizeF(bold.pointSizeF() * 1.15);
  header->setFont(bold);
  layout->addWidget(header);

  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* content = new QWidget;
  auto* fields = new QVBoxLayout(content);
  fields->setContentsMargins(0, 0, 0, 0);
  // The help text, shown as the hint of a read-only field.
  auto* help = new QPlainTextEdit(content);
  help->setObjectName(QStringLiteral("descriptionEdit"));
  help->setEnabled(false);
  // The help key is the entry name plus "_description", the same key the table's tooltip and help
  // box use.
  help->setPlaceholderText(translate(entry.name + QStringLiteral("_description")));
  help->setFixedHeight(72);
  fields->addWidget(help);

  fields->addWidget(new QLabel(translate(QStringLiteral("value")), content));
  const QList<OptionLabel> options = settingOptionLabels().value(entry.code);
  // An "option" entry whose code has no labels falls through to the secret check and then to the
  // plain text box, so it is edited as free text.
  if (entry.type == QLatin1String("option") && !options.isEmpty()) {
    combo_ = new QComboBox(content);
    combo_->setObjectName(QStringLiteral("valueCombo"));
    for (const OptionLabel& option : options) combo_->addItem(translate(option.labelKey), option.value);
    // Each item carries the stored value as its data, so this lookup compares stored values, not
    // labels, and gives -1 when the value is not among them.
    const int at = combo_->findData(entry.value);
    // An empty value starts at the first choice; an unknown one shows nothing selected.
    combo_->setCurrentIndex(entry.value.isEmpty() ? 0 : at);
    fields->addWidget(combo_);
  } else if (isSecretSetting(entry.code)) {
    secret_ = new QLineEdit(entry.value, content);
    secret_->setObjectName(QStringLiteral("secretEdit"));
    secret_->setEchoMode(QLineEdit::Password);
    fields->addWidget(secret_);
  } else {
    text_ = new QPlainTextEdit(entry.value, content);
    text_->setObjectName(QStringLiteral("valueEdit"));
    text_->setFixedHeight(90);
    fields->addWidget(text_);
  }
  fields->addStretch(1);
  scroll->setWidget(content);
  layout->addWidget(scroll, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* cancel = new QPushButton(translate(QStringLiteral("cancel")), this);
  cancel->setObjectName(QStringLiteral("cancelButton"));
  cancel->setFlat(true);
  cancel->setAutoDefault(false);
  auto* saveButton = new QPushButton(AppIcons::icon(AppIcon::CheckCircle, AppTheme::kSeed), translate(QStringLiteral("save")), this);
  saveButton->setObjectName(QStringLiteral("saveButton"));
  saveButton->setAutoDefault(false);
  buttons->addWidget(cancel);
  buttons->addWidget(saveButton);
  layout->addLayout(buttons);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(saveButton, &QPushButton::clicked, this, &EditSettingDialog::save);
}

QString EditSettingDialog::editedValue() const {
  // With nothing selected (the stored value was not an option), the stored value is returned
  // unchanged, so saving does not clear it. For example, a stored "x" with options "a" and "b"
  // saves as "x", while a stored empty value starts at index 0 and saves as "a".
  if (combo_) return combo_->currentIndex() < 0 ? entry_.value : combo_->currentData().toString();
  if (secret_) return secret_->text();
  return text_->toPlainText();
}

void EditSettingDialog::save() {
  // The description is the one read at construction, with a missing one turned into an empty
  // string.
  entry_.description = description_;
  entry_.value = editedValue();
  // The dialog is accepted before the callback runs, so the callback receives the finished copy
  // after the dialog has been hidden.
  accept();
  if (onSaved_) onSaved_(entry_);
}

}  // namespace settings
