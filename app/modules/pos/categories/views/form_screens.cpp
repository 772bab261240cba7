/*
 * Builds one form for categories and units: the base constructor lays out an app bar, a name
 * field, then either a short-name field and a default check box (units) or a three-line
 * description box (categories), and a save button. refresh copies the online setting and the view
 * model's loading state onto the button, and runs on every view-model change. save checks the
 * trimmed name, hands both texts to the subclass's saveRecord, shows the result and, on success,
 * pops the route with the NotifyBack as its value. AddScreen fills its fields from the route's
 * category once, while UnitAddScreen fills them from the route's unit again after every change.
 */
#include "modules/pos/categories/views/form_screens.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "config/settings_cache.h"
#include "config/translations.h"
#include "modules/pos/categories/viewmodels/category_add_view_model.h"
#include "modules/pos/categories/viewmodels/unit_add_view_model.h"
#include "modules/pos/products/views/form_parts.h"
#include "modules/pos/widgets/busy_save_button.h"
#include "ui/app_bar.h"
#include "ui/app_icons.h"
#include "ui/navigator.h"
#include "ui/ui_helpers.h"

namespace pos_categories {
namespace {

// Translates both keys and joins them with one space: joined("create", "unit") is the translation
// of "create", a space, then that of "unit".
QString joined(const char* first, const char* second) {
  return translate(QLatin1String(first)) + QLatin1Char(' ') + translate(QLatin1String(second));
}

}  // namespace

RecordFormScreen::RecordFormScreen(Kind kind, ViewModel* vm, QWidget* parent) : QWidget(parent), vm_(vm) {
  // The kind decides which optional fields exist; the other pointers stay null, and save tells the
  // kinds apart by that.
  const bool unit = kind == Kind::Unit;
  setObjectName(unit ? QStringLiteral("unitAddScreen") : QStringLiteral("categoryAddScreen"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  appBar_ = new AppBar(joined("create", unit ? "unit" : "category"), this);
  appBar_->setFixedHeight(40);
  column->addWidget(appBar_);

  auto* form = new QWidget(this);
  auto* fields = new QVBoxLayout(form);
  fields->setContentsMargins(20, 16, 20, 16);
  fields->setSpacing(12);
  name_ = new QLineEdit(form);
  name_->setObjectName(QStringLiteral("nameLineEdit"));
  fields->addWidget(FormParts::labeled(unit ? translate(QStringLiteral("title")) : joined("name", "category"), name_, form));
  if (unit) {
    nameShort_ = new QLineEdit(form);
    nameShort_->setObjectName(QStringLiteral("nameShortLineEdit"));
    fields->addWidget(FormParts::labeled(translate(QStringLiteral("name_short")), nameShort_, form));
    // Enter saves at once (ignored while a save runs, so a unit is never stored twice).
    connect(nameShort_, &QLineEdit::returnPressed, this, &RecordFormScreen::save);
    // The switch before its label.
    isDefault_ = new QCheckBox(translate(QStringLiteral("is_default")), form);
    isDefault_->setObjectName(QStringLiteral("defaultSwitch"));
    fields->addWidget(isDefault_);
  } else {
    description_ = new QPlainTextEdit(form);
    description_->setObjectName(QStringLiteral("descriptionTextEdit"));
    description_->setTabChangesFocus(true);
    // Room for three lines of text plus 16 pixels.
    description_->setFixedHeight(description_->fontMetrics().lineSpacing() * 3 + 16);
    fields->addWidget(FormParts::labeled(joined("description", "category"), description_, form));
  }

  save_ = new BusySaveButton(form);
  save_->setMinimumSize(160, 40);
  connect(save_, &QPushButton::clicked, this, &RecordFormScreen::save);
  fields->addWidget(save_, 0, Qt::AlignLeft);
  fields->addStretch();
  column->addWidget(form, 1);

  connect(vm_, &ViewModel::changed, this, &RecordFormScreen::refresh);
  // refresh runs now, before the first paint, and once more after the event loop turns; focus
  // likewise waits a turn, and the name_ context drops the call if the field is gone.
  QTimer::singleShot(0, this, &RecordFormScreen::refresh);
  QTimer::singleShot(0, name_, [this] { name_->setFocus(); });
  refresh();
}

QPushButton* RecordFormScreen::saveButton() const { return save_; }

void RecordFormScreen::refresh() {
  loadSettingsCache();
  isOnline_ = getBoolSetting(QStringLiteral("is_online"));
  // While a save runs the button shows the "saving" text.
  const bool busy = vm_->isLoading();
  save_->setBusy(busy, translate(QStringLiteral("saving")));
}

void RecordFormScreen::save() {
  // Enter in the short-name field and a click can both reach this; the loading flag makes the
  // second one a no-op.
  if (vm_->isLoading()) return;
  const QString name = name_->text().trimmed();
  if (name.isEmpty()) {
    UIHelpers::showSnackBar(this, false, QStringLiteral("name_required"));
    return;
  }
  // Categories send their description, units their short name; a null description_ means a unit
  // form.
  const QString second = description_ ? description_->toPlainText().trimmed() : nameShort_->text().trimmed();
  saveRecord(name, second).then(this, [this](const NotifyBack& result) {
    // The screen may have been closed while the save ran; the result then goes nowhere.
    if (!Navigator::isMounted(this)) return;
    UIHelpers::showSnackBar(this, result);
    // The list that pushed this form reads the popped NotifyBack, shows it, and reloads on
    // success.
    if (result.status) Navigator::of(this)->pop(QVariant::fromValue(result));
  });
}

AddScreen::AddScreen(RouteContext& ctx, QWidget* parent)
    : RecordFormScreen(Kind::Category, ctx.read<CategoryAddViewModel>(), parent), vm_(ctx.read<CategoryAddViewModel>()) {
  const QVariant given = ctx.argument(QStringLiteral("record"));
  // Any argument other than a category leaves the form empty with no ids, so the save creates a
  // new record.
  if (given.metaType() != QMetaType::fromType<PosCategoryModel>()) return;
  const auto category = given.value<PosCategoryModel>();
  id_ = category.id;
  idBackend_ = category.idBackend;
  name_->setText(category.name);
  // An absent description shows as empty text.
  description_->setPlainText(category.description.value_or(QString()));
}

NotifyFuture AddScreen::saveRecord(const QString& name, const QString& second) {
  PosCategoryModel category(name);
  category.id = id_;
  category.idBackend = idBackend_;
  // An empty description is stored as an empty text, not left absent.
  category.description = second;
  // readyNotify wraps the view model's result so the base class gets the NotifyFuture it expects.
  return readyNotify(vm_->saveData(category, isOnline()));
}

UnitAddScreen::UnitAddScreen(RouteContext& ctx, QWidget* parent)
    : RecordFormScreen(Kind::Unit, ctx.read<UnitAddViewModel>(), parent),
      vm_(ctx.read<UnitAddViewModel>()),
      argument_(ctx.argument(QStringLiteral("record"))) {
  applyArgument();
  connect(vm_, &ViewModel::changed, this, &UnitAddScreen::applyArgument);
}

void UnitAddScreen::applyArgument() {
  // Without a unit argument nothing is filled and the ids stay absent.
  if (argument_.metaType() != QMetaType::fromType<UnitModel>()) return;
  const auto unit = argument_.value<UnitModel>();
  id_ = unit.id;
  idBackend_ = unit.idBackend;
  name_->setText(unit.name);
  nameShort_->setText(unit.nameShort);
  // Only an isDefault of exactly 1 checks the box; absent counts as 0.
  isDefault_->setChecked(unit.isDefault.value_or(0) == 1);
}

NotifyFuture UnitAddScreen::saveRecord(const QString& name, const QString& second) {
  UnitModel unit(name, second);
  unit.id = id_;
  unit.idBackend = idBackend_;
  // Written back as 1 or 0, matching how the switch is read.
  unit.isDefault = isDefault_->isChecked() ? 1 : 0;
  return vm_->saveData(unit, isOnline());
}

}  // namespace pos_categories
