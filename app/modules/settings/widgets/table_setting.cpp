/*
 * Renders a settings group as a scrolling column of rows built from a list owned elsewhere, and
 * edits that list's entries in place. A flag row toggles on click, and other rows open an editor
 * dialog. The "default_tab" row of type "option_dynamic" offers the switched-on modules in a combo
 * box. Every change is first written into the list and then announced with `changed(code)`. The
 * rows do not redraw themselves, so the owner calls `refresh()` to show new values.
 */
#include "modules/settings/widgets/table_setting.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/translations.h"
#include "modules/settings/models/default_configs.h"
#include "modules/settings/widgets/edit_setting_dialog.h"
#include "modules/settings/widgets/form_parts.h"
#include "ui/app_icons.h"
#include "ui/app_theme.h"

namespace settings {

namespace {
// Module switch codes start with this prefix, and it is also stripped from names to make the
// start-tab labels.
const QString kModulePrefix = QStringLiteral("enable_module_");
const QString kStartTab = QStringLiteral("default_tab");

// A label that elides its text to the width it is given (the full text is its tooltip).
class ElidedLabel : public QLabel {
 public:
  ElidedLabel(const QString& text, QWidget* parent) : QLabel(parent), full_(text) {
    setToolTip(text);
    setMinimumWidth(60);
    // An Ignored horizontal policy lets the layout give the label less than its text width, down
    // to 60 pixels, instead of widening the row.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  }
  // Asks for the whole text plus a small margin, so the text is shown unshortened when there is
  // room.
  QSize sizeHint() const override { return QSize(fontMetrics().horizontalAdvance(full_) + 4, QLabel::sizeHint().height()); }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    // Re-elides from the full text on each resize, so a label that grows again shows more of the
    // text, not the already shortened one.
    setText(fontMetrics().elidedText(full_, Qt::ElideRight, width()));
    QLabel::resizeEvent(event);
  }

 private:
  QString full_;
};
}  // namespace

TableSetting::TableSetting(QList<SettingModel>* settings, QWidget* parent) : QScrollArea(parent), settings_(settings) {
  setObjectName(QStringLiteral("tableSetting"));
  setWidgetResizable(true);
  setFrameShape(QFrame::NoFrame);
  refresh();
}

QString TableSetting::displayValue(const SettingModel& entry) {
  // Any flag value other than "1" shows as disabled, "" and "0" alike.
  if (entry.type == QLatin1String("bool"))
    return translate(entry.value == QLatin1String("1") ? QStringLiteral("enable") : QStringLiteral("disable"));
  // A secret never shows its value: an empty one stays empty, and any set value shows the same
  // six-dot mask.
  if (isSecretSetting(entry.code)) return entry.value.isEmpty() ? QString() : QStringLiteral("••••••");
  if (entry.type == QLatin1String("option")) {
    const QString key = optionLabelKey(entry.code, entry.value);
    // An option value with no known label is shown as stored.
    return key.isEmpty() ? entry.value : translate(key);
  }
  return entry.value;
}

QStringList TableSetting::startTabChoices(const QList<SettingModel>& settings) {
  QStringList codes;
  // For example, enable_module_forum "1" and enable_module_sales "0" give ["enable_module_forum"].
  for (const SettingModel& m : settings)
    if (m.code.startsWith(kModulePrefix) && m.value == QLatin1String("1")) codes << m.code;
  return codes;
}

void TableSetting::refresh() {
  // The scrolled body stays, so the scroll position survives a rebuild; its rows may be
  // rebuilt from inside one of their own handlers, so the old ones go later.
  if (!body_) {
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("tableSettingBody"));
    auto* holder = new QVBoxLayout(body);
    holder->setContentsMargins(0, 0, 0, 0);
    setWidget(body);
  }
  if (body_) {
    body_->hide();
    body_->deleteLater();
  }
  // Each rebuild makes a new body inside the kept scrolled widget and appends it to that widget's
  // layout at the end.
  body_ = new QWidget(widget());
  auto* column = new QVBoxLayout(body_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // An empty list shows a single centred "no data" label instead of rows.
  if (settings_->isEmpty()) {
    auto* empty = new QLabel(translate(QStringLiteral("no_data")), body_);
    empty->setObjectName(QStringLiteral("noDataLabel"));
    empty->setAlignment(Qt::AlignCenter);
    column->addWidget(empty, 1);
  } else {
    for (int i = 0; i < settings_->size(); ++i) {
      // Dividers go only between rows, so n rows get n - 1 dividers.
      if (i > 0) {
        column->addWidget(makeDivider(body_));
      }
      // The list position is passed along, and the toggle and edit handlers later use it to find
      // the entry.
      column->addWidget(buildRow((*settings_)[i], i));
    }
    column->addStretch(1);
  }
  widget()->layout()->addWidget(body_);
}

QWidget* TableSetting::labelWithHelp(const SettingModel& entry, bool bold) {
  auto* box = new QWidget;
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(4);
  auto* help = new QToolButton(box);
  help->setObjectName(QStringLiteral("helpButton"));
  help->setAutoRaise(true);
  help->setIcon(AppIcons::icon(AppIcon::Question, QColor(0x75, 0x75, 0x75)));
  help->setToolTip(translate(entry.name + QStringLiteral("_description")));
  const SettingModel copy = entry;
  // The entry is captured by value, so the help box does not depend on the list element, which may
  // change before the click.
  connect(help, &QToolButton::clicked, this, [this, copy] { showHelp(copy); });
  // The bold form (used for the start tab) shows the full name with the help button after it. The
  // normal form puts the help button first and elides the name to fit.
  QLabel* label = bold ? new QLabel(translate(entry.name), box) : new ElidedLabel(translate(entry.name), box);
  label->setObjectName(QStringLiteral("settingLabel"));
  if (bold) {
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    row->addWidget(label);
    row->addWidget(help);
    row->addStretch(1);
  } else {
    row->addWidget(help);
    row->addWidget(label, 1);
  }
  return box;
}

QWidget* TableSetting::buildRow(SettingModel& entry, int index) {
  // Only the start-tab entry gets the combo row; any other "option_dynamic" entry is built as an
  // ordinary row with an editor.
  if (entry.type == QLatin1String("option_dynamic") && entry.code == kStartTab) return buildStartTabRow(entry);
  auto* rowWidget = new QWidget(body_);
  rowWidget->setObjectName(entry.code + QStringLiteral("Row"));
  rowWidget->setAutoFillBackground(true);
  QPalette pal = rowWidget->palette();
  // Odd rows get a light tint, so rows alternate starting with white at index 0.
  pal.setColor(QPalette::Window, index % 2 ? QColor(0xf7, 0xf5, 0xfa) : QColor(Qt::white));
  rowWidget->setPalette(pal);
  auto* row = new QHBoxLayout(rowWidget);
  row->setContentsMargins(12, 6, 12, 6);
  row->addWidget(labelWithHelp(entry, false), 1);

  if (entry.type == QLatin1String("bool")) {
    auto* value = new QPushButton(displayValue(entry), rowWidget);
    value->setObjectName(QStringLiteral("valueButton"));
    value->setFlat(true);
    value->setCursor(Qt::PointingHandCursor);
    value->setStyleSheet(QStringLiteral("QPushButton { color: %1; font-weight: bold; padding: 4px 10px; }")
                             .arg(entry.value == QLatin1String("1") ? AppTheme::kSeed.name() : QStringLiteral("#757575")));
    connect(value, &QPushButton::clicked, this, [this, index] { toggle(index); });
    row->addWidget(value);
  } else {
    auto* value = new ElidedLabel(displayValue(entry), rowWidget);
    value->setObjectName(QStringLiteral("valueLabel"));
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(value, 1);
    auto* edit = new QToolButton(rowWidget);
    edit->setObjectName(QStringLiteral("editButton"));
    edit->setAutoRaise(true);
    edit->setIcon(AppIcons::icon(AppIcon::NotePencil, AppTheme::kSeed));
    connect(edit, &QToolButton::clicked, this, [this, index] { openEditor(index); });
    row->addWidget(edit);
  }
  return rowWidget;
}

QWidget* TableSetting::buildStartTabRow(SettingModel& entry) {
  auto* rowWidget = new QWidget(body_);
  rowWidget->setObjectName(entry.code + QStringLiteral("Row"));
  auto* column = new QVBoxLayout(rowWidget);
  column->setContentsMargins(12, 8, 12, 8);
  column->addWidget(labelWithHelp(entry, true));

  auto* combo = new QComboBox(rowWidget);
  combo->setObjectName(QStringLiteral("startTabCombo"));
  const QStringList choices = startTabChoices(*settings_);
  for (const QString& code : choices) {
    const SettingModel* m = entryOf(code);
    QString name = m ? m->name : code;
    // Drops the module prefix from the name before translating, so a name "enable_module_forum"
    // becomes the key "forum". When no entry has that code, the code itself is used.
    if (const int at = name.indexOf(kModulePrefix); at >= 0) name.remove(at, kModulePrefix.size());
    combo->addItem(translate(name), code);
  }
  // For example, choices [forum, sales] with a stored "sales" select 1, while a stored "0" falls
  // into the branch below.
  int selected = choices.indexOf(entry.value);
  if (selected < 0 && !choices.isEmpty()) {
    // Not a choice (the default "0", or a module switched off): the first choice stands
    // and is stored with the next save, without counting as a change.
    selected = 0;
    entry.value = choices.first();
  }
  // With no choices the combo is empty, selected stays -1, and the stored value is left as it is.
  combo->setCurrentIndex(selected);
  // activated fires only on a user choice, not on the setCurrentIndex above, so building the row
  // emits nothing.
  connect(combo, &QComboBox::activated, this, [this, combo](int i) { chooseStartTab(combo->itemData(i).toString()); });
  column->addWidget(combo);
  return rowWidget;
}

SettingModel* TableSetting::entryOf(const QString& code) {
  // Linear search that returns a pointer into the list: the first entry with the code wins, and
  // null means none has it.
  for (SettingModel& m : *settings_)
    if (m.code == code) return &m;
  return nullptr;
}

void TableSetting::chooseStartTab(const QString& code) {
  SettingModel* tab = entryOf(kStartTab);
  // Without a start-tab entry in the list, the choice is dropped and nothing is emitted.
  if (!tab) return;
  tab->value = code;
  // Choosing a start tab also marks setup as done, and that change is announced before the start
  // tab's.
  if (SettingModel* done = entryOf(QStringLiteral("setup_done"))) {
    done->value = QStringLiteral("1");
    Q_EMIT changed(done->code);
  }
  Q_EMIT changed(kStartTab);
}

void TableSetting::toggle(int index) {
  // The index was captured when the row was built; an index past the current list end is ignored
  // rather than read.
  if (index >= settings_->size()) return;
  SettingModel& entry = (*settings_)[index];
  // Any value other than "1", including an empty one, becomes "1".
  entry.value = entry.value == QLatin1String("1") ? QStringLiteral("0") : QStringLiteral("1");
  Q_EMIT changed(entry.code);
}

void TableSetting::openEditor(int index) {
  if (index >= settings_->size()) return;
  // The dialog edits a copy: the list may change while it is open.
  auto* dialog = new EditSettingDialog((*settings_)[index], [this](const SettingModel& edited) {
    // The edited copy is matched back by code, so the right entry is updated even if the list
    // changed while the dialog was open. An entry no longer present is skipped and nothing is
    // emitted.
    if (SettingModel* entry = entryOf(edited.code)) {
      entry->value = edited.value;
      entry->description = edited.description;
      Q_EMIT changed(entry->code);
    }
  }, window());
  dialog->open();
}

void TableSetting::showHelp(const SettingModel& entry) {
  auto* box = new QMessageBox(window());
  box->setObjectName(QStringLiteral("helpDialog"));
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowTitle(translate(entry.name));
  // The name is HTML-escaped because the bold markup makes the text rich text.
  box->setText(QStringLiteral("<b>%1</b>").arg(translate(entry.name).toHtmlEscaped()));
  box->setInformativeText(translate(entry.name + QStringLiteral("_description")));
  box->setIcon(QMessageBox::Information);
  QPushButton* ok = box->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
  ok->setObjectName(QStringLiteral("helpOkButton"));
  box->open();
}

}  // namespace settings
