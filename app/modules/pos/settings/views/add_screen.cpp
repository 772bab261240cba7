/*
 * Builds the form for one POS setting and drives it through AddViewModel. The constructor lays out
 * the title, value, type and description fields and a save button, fills them from the route's
 * "record" argument in edit mode, and wires the signals. Typing a title triggers a live name check
 * in the view model. Its changed signal calls redraw, which syncs the button's busy state and the
 * name error. Saving validates locally first, hands trimmed text to the view model, and closes the
 * screen only on success.
 */
#include "modules/pos/settings/views/add_screen.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "config/translations.h"
#include "modules/pos/settings/models/setting_model.h"
#include "modules/pos/settings/viewmodels/add_view_model.h"
#include "ui/app_bar.h"
#include "ui/app_icons.h"
#include "ui/app_theme.h"
#include "ui/form_validators.h"
#include "ui/loading_button.h"
#include "ui/navigator.h"
#include "ui/ui_helpers.h"

namespace pos_settings {

namespace {
// A grey caption holding the translated text of the key.
QLabel* fieldLabel(const QString& key, QWidget* parent) {
  auto* label = new QLabel(translate(key), parent);
  label->setStyleSheet(QStringLiteral("color: #616161;"));
  return label;
}

// A labelled text field with its error line below ("<name>LineEdit", "<name>ErrorLabel").
QLineEdit* addLineField(QVBoxLayout* column, const QString& labelKey, const QString& name, QLabel** error) {
  // The column must already belong to a widget, because that widget becomes the parent of the
  // label, the field and the error line.
  QWidget* form = column->parentWidget();
  column->addWidget(fieldLabel(labelKey, form));
  auto* edit = new QLineEdit(form);
  edit->setObjectName(name + QStringLiteral("LineEdit"));
  column->addWidget(edit);
  *error = new QLabel(form);
  (*error)->setObjectName(name + QStringLiteral("ErrorLabel"));
  (*error)->setStyleSheet(QStringLiteral("color: #d32f2f;"));
  (*error)->hide();
  column->addWidget(*error);
  column->addSpacing(12);
  return edit;
}

// Empty text hides the label, so clearing an error also frees the space it took.
void showError(QLabel* label, const QString& text) {
  label->setText(text);
  label->setVisible(!text.isEmpty());
}
}  // namespace

AddScreen::AddScreen(RouteContext& ctx, QWidget* parent) : QWidget(parent), vm_(ctx.read<AddViewModel>()) {
  setObjectName(QStringLiteral("posSettingAddScreen"));
  const QVariant record = ctx.argument(QStringLiteral("record"));
  std::optional<SettingModel> editing;
  if (record.metaType() == QMetaType::fromType<SettingModel>()) editing = record.value<SettingModel>();
  editMode_ = editing.has_value();
  // A record without an id still opens in edit mode, with the title locked, but it saves with no
  // id. The view model then treats it as a new entry and checks its name.
  if (editing && editing->id) editingId_ = *editing->id;

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* bar = new AppBar(translate(editMode_ ? QStringLiteral("edit") : QStringLiteral("create_config")), this);
  bar->setTitleCentered(true);
  layout->addWidget(bar);

  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* form = new QWidget(scroll);
  auto* column = new QVBoxLayout(form);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(4);

  title_ = addLineField(column, QStringLiteral("title"), QStringLiteral("title"), &titleError_);
  value_ = addLineField(column, QStringLiteral("value"), QStringLiteral("value"), &valueError_);

  column->addWidget(fieldLabel(QStringLiteral("config_type"), form));
  type_ = new QComboBox(form);
  type_->setObjectName(QStringLiteral("typeComboBox"));
  // Shown as they are in every language: these are the kinds' own names.
  type_->addItem(QStringLiteral("String"), QStringLiteral("string"));
  type_->addItem(QStringLiteral("Number"), QStringLiteral("number"));
  type_->addItem(QStringLiteral("Boolean"), QStringLiteral("boolean"));
  type_->addItem(QStringLiteral("JSON"), QStringLiteral("json"));
  column->addWidget(type_);
  column->addSpacing(12);

  column->addWidget(fieldLabel(QStringLiteral("description"), form));
  description_ = new QPlainTextEdit(form);
  description_->setObjectName(QStringLiteral("descriptionTextEdit"));
  // Tab moves focus out of the field instead of typing a tab character.
  description_->setTabChangesFocus(true);
  const int lineHeight = QFontMetrics(description_->font()).lineSpacing();
  // Sized to two lines of text. For example, a line spacing of 16 and a document margin of 4 give
  // 2*16 + 2*4 + 4 = 44 pixels.
  description_->setFixedHeight(2 * lineHeight + 2 * int(description_->document()->documentMargin()) + 4);
  column->addWidget(description_);
  column->addSpacing(20);

  save_ = new LoadingButton(AppIcon::Save, translate(editMode_ ? QStringLiteral("update") : QStringLiteral("save")), form);
  save_->setObjectName(QStringLiteral("saveButton"));
  save_->setColors(AppTheme::kSeed, Qt::white);
  save_->setBusyText(translate(QStringLiteral("saving")));
  save_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  save_->setMinimumHeight(40);
  column->addWidget(save_);
  column->addStretch();
  // Set after the form is filled. widgetResizable lets the form follow the viewport's width.
  scroll->setWidget(form);
  layout->addWidget(scroll, 1);

  if (editing) {
    title_->setText(editing->name);
    value_->setText(editing->value);
    description_->setPlainText(editing->description.value_or(QString()));
    // The stored type is matched against each item's data (the lowercase kind), not against the
    // shown label.
    int index = type_->findData(editing->type);
    if (index < 0) {
      // A kind written by another program stays as it is rather than being replaced.
      type_->addItem(editing->type, editing->type);
      index = type_->count() - 1;
    }
    type_->setCurrentIndex(index);
  }
  // Locked in edit mode, so an edit cannot rename the entry.
  title_->setEnabled(!editMode_);

  // Enter moves on: title to value, value to description.
  connect(title_, &QLineEdit::returnPressed, value_, [this] { value_->setFocus(); });
  connect(value_, &QLineEdit::returnPressed, description_, [this] { description_->setFocus(); });
  connect(title_, &QLineEdit::textChanged, this, [this](const QString& text) {
    // Trimmed to match the name that saveData stores. The setText above ran before this connection
    // existed, so filling an edit form triggers no check.
    if (!editMode_) vm_->checkNameRealtime(text.trimmed());
  });
  connect(save_, &QPushButton::clicked, this, &AddScreen::saveData);
  connect(vm_, &ViewModel::changed, this, &AddScreen::redraw);
  // Focus goes to the first field the user can edit.
  setFocusProxy(editMode_ ? static_cast<QWidget*>(value_) : title_);
  // The first draw, so the button and the error line reflect the view model's state before any
  // change signal arrives.
  redraw();
}

void AddScreen::redraw() {
  save_->setBusy(vm_->isLoading());
  // The name error is drawn only for a new entry; in edit mode the flag is ignored.
  if (!editMode_) showError(titleError_, vm_->isNameExists() ? translate(QStringLiteral("name_exists")) : QString());
}

bool AddScreen::validate() {
  // The title is trimmed first: a name of blanks would store nothing.
  QString titleError = requiredValidator(title_->text().trimmed());
  // The taken-name error applies only when the title is otherwise filled and the form creates a
  // new entry. It relies on the last live check.
  if (titleError.isEmpty() && !editMode_ && vm_->isNameExists()) titleError = translate(QStringLiteral("name_exists"));
  showError(titleError_, titleError);
  // A value of blanks passes and is saved as empty text.
  const QString valueError = requiredValidator(value_->text());
  showError(valueError_, valueError);
  return titleError.isEmpty() && valueError.isEmpty();
}

void AddScreen::saveData() {
  // Local errors stop the save before any database work.
  if (!validate()) return;
  // Description, title and value are trimmed. The type is the selected item's data, for example
  // "number" for the label Number.
  const NotifyBack result = vm_->saveData(description_->toPlainText().trimmed(), title_->text().trimmed(),
                                          type_->currentData().toString(), value_->text().trimmed(), editingId_);
  // Stops here if the screen is no longer mounted once the save returns.
  if (!Navigator::isMounted(this)) return;
  if (!result.status) {
    UIHelpers::showSnackBar(this, result);
    return;
  }
  // Popped with no result; the list screen reloads on any close of the form.
  Navigator::of(this)->pop();
}

}  // namespace pos_settings
