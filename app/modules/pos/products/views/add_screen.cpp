/*
 * Builds the product form for a new or an existing product and drives AddProductViewModel from it.
 * The constructor lays out SKU, name, variant rows, description, the unit and category choices and
 * the save button, loads a product named by the route's "productId", and only then connects the
 * live SKU and name checks. Settings, units and categories are read on the next turn of the event
 * loop. The variant rows live in rows_, and showRows and showChoices rebuild their whole container
 * each time, deleting the old one. A save collects the rows as maps; on success the screen pops
 * with the NotifyBack as its result.
 */
#include "modules/pos/products/views/add_screen.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/app_setting_helper.h"
#include "config/settings_cache.h"
#include "config/translations.h"
#include "modules/mobiles/viewmodels/convert_product_type.h"
#include "modules/pos/layouts/resizable_left_menu.h"
#include "modules/pos/products/viewmodels/add_product_view_model.h"
#include "modules/pos/products/views/form_parts.h"
#include "ui/app_bar.h"
#include "ui/app_icons.h"
#include "ui/busy_indicator.h"
#include "ui/navigator.h"
#include "ui/ui_helpers.h"

namespace products {
namespace {

const QColor kGreen(0x4c, 0xaf, 0x50);
const QColor kRed(0xf4, 0x43, 0x36);

// A flat icon button with an object name, used for the device button, the row add and remove
// buttons and the add buttons of empty choice lists.
QToolButton* roundButton(AppIcon icon, const QColor& color, const char* name, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QLatin1String(name));
  button->setIcon(AppIcons::icon(icon, color));
  button->setIconSize(QSize(26, 26));
  button->setAutoRaise(true);
  return button;
}

// A whole number of a form text; empty (null) when the text is not one.
QVariant wholeOrNull(const QString& text) {
  // For example " 12 " gives 12, while "1.5" or "" gives a null QVariant, so an empty quantity
  // reaches the save as null rather than 0.
  bool ok = false;
  const qint64 value = text.trimmed().toLongLong(&ok);
  return ok ? QVariant(value) : QVariant();
}

QString jsonText(const Json& map, const char* key) { return JsonUtil::text(map, key); }

}  // namespace

AddScreen::AddScreen(RouteContext& ctx, QWidget* parent) : QWidget(parent), vm_(ctx.read<AddProductViewModel>()) {
  setObjectName(QStringLiteral("productAddScreen"));
  // The bar's close button hides it for the rest of the visit.
  leftMenu_ = new ResizableLeftMenu(50, 100, [this] { leftMenu_->hide(); }, this);
  // The scaffold supplies the app bar, the form widget and its column; every field below is
  // appended to that column in order.
  const FormParts::Scaffold scaffold = FormParts::buildScaffold(this, translate(QStringLiteral("create_product")), leftMenu_);
  appBar_ = scaffold.appBar;
  QWidget* form = scaffold.form;
  QVBoxLayout* formColumn = scaffold.formColumn;

  // SKU with the device button and the "exists" text.
  sku_ = new QLineEdit(form);
  sku_->setObjectName(QStringLiteral("skuLineEdit"));
  sku_->setMinimumHeight(34);
  auto* skuRow = new QWidget(form);
  auto* skuLayout = new QHBoxLayout(skuRow);
  skuLayout->setContentsMargins(0, 0, 0, 0);
  skuLayout->addWidget(sku_, 1);
  deviceButton_ = roundButton(AppIcon::Scanner, QColor(0x42, 0x42, 0x42), "deviceButton", skuRow);
  deviceButton_->setToolTip(translate(QStringLiteral("get_device_info")));
  connect(deviceButton_, &QToolButton::clicked, this, [this] { loadDevices(); });
  skuLayout->addWidget(deviceButton_);
  formColumn->addWidget(FormParts::labeled(translate(QStringLiteral("product_sku")), skuRow, form));
  // The text is built from two translated keys and is shown only while vm_->skuExists is true,
  // through refreshFromViewModel.
  skuError_ = new QLabel(translate(QStringLiteral("product_sku")) + QLatin1Char(' ') + translate(QStringLiteral("exists")), form);
  skuError_->setObjectName(QStringLiteral("skuErrorLabel"));
  skuError_->setStyleSheet(QStringLiteral("color: #d32f2f; font-size: 12px;"));
  skuError_->hide();
  formColumn->addWidget(skuError_);

  name_ = new QLineEdit(form);
  name_->setObjectName(QStringLiteral("nameLineEdit"));
  auto* nameBox = FormParts::labeled(translate(QStringLiteral("product_name")), name_, form);
  // The label that FormParts::labeled created is kept so that loadArgs can append the product's
  // server id to it.
  nameLabel_ = nameBox->findChild<QLabel*>();
  nameLabel_->setObjectName(QStringLiteral("nameLabel"));
  formColumn->addWidget(nameBox);
  connect(sku_, &QLineEdit::returnPressed, name_, [this] { name_->setFocus(); });

  formColumn->addWidget(FormParts::heading(translate(QStringLiteral("product_variant")), form));
  // rowsColumn_ and choicesColumn_ are fixed places in the form; showRows and showChoices only
  // swap the widget they put into them, so the order of the form stays the same.
  rowsColumn_ = new QVBoxLayout;
  formColumn->addLayout(rowsColumn_);

  description_ = new QPlainTextEdit(form);
  description_->setObjectName(QStringLiteral("descriptionTextEdit"));
  description_->setTabChangesFocus(true);
  // The field is three text lines tall plus 16 pixels of padding.
  description_->setFixedHeight(description_->fontMetrics().lineSpacing() * 3 + 16);
  formColumn->addWidget(FormParts::labeled(translate(QStringLiteral("description")), description_, form));

  choicesColumn_ = new QVBoxLayout;
  formColumn->addLayout(choicesColumn_);

  save_ = new QPushButton(form);
  save_->setObjectName(QStringLiteral("saveButton"));
  save_->setStyleSheet(FormParts::primaryButtonStyle());
  connect(save_, &QPushButton::clicked, this, &AddScreen::pressSave);
  auto* saveRow = new QHBoxLayout;
  saveRow->addWidget(save_);
  saving_ = new BusyIndicator(18, 2, QColor(0x19, 0x76, 0xd2), form);
  saving_->setObjectName(QStringLiteral("savingIndicator"));
  saveRow->addWidget(saving_);
  saveRow->addStretch();
  formColumn->addLayout(saveRow);
  formColumn->addStretch();

  connect(vm_, &ViewModel::changed, this, &AddScreen::refreshFromViewModel);
  // Run once now so the button shows its save text and icon before the view model changes
  // anything.
  refreshFromViewModel();

  loadArgs(ctx.arguments());
  // A new product, or one that could not be loaded, starts with a single empty row.
  if (rows_.empty()) addRow();
  // The live checks start once the loaded values are in.
  connect(name_, &QLineEdit::textChanged, this, [this](const QString& text) { vm_->checkNameRealtime(text.trimmed()); });
  connect(sku_, &QLineEdit::textChanged, this, [this](const QString& text) {
    // The SKU is normalised with createSku, as saveData does, and the edited product's own id is
    // excluded, so a product does not clash with its own SKU.
    vm_->checkSkuRealtime(AppSettingHelper::createSku(text.trimmed()), productId_);
  });
  showChoices();
  // Deferred to the next event-loop turn, so the screen is shown before settings, units and
  // categories are read.
  QTimer::singleShot(0, this, &AddScreen::initSettings);
  QTimer::singleShot(0, sku_, [this] { sku_->setFocus(); });
}

void AddScreen::loadArgs(const QVariantMap& arguments) {
  const QVariant given = arguments.value(QStringLiteral("productId"));
  bool ok = false;
  const qint64 id = given.toLongLong(&ok);
  // A missing, null or non-numeric productId leaves the form in create mode.
  if (!given.isValid() || given.isNull() || !ok) return;
  const std::optional<ProductModel> product = vm_->loadProduct(id);
  // A product that cannot be read also leaves the form in create mode.
  if (!product) return;
  editing_ = true;
  productId_ = product->id;
  appBar_->setTitle(translate(QStringLiteral("edit_variant")));
  if (product->idBackend)
    nameLabel_->setText(translate(QStringLiteral("product_name")) + QStringLiteral(": %1").arg(*product->idBackend));
  name_->setText(product->name);
  sku_->setText(product->sku);
  description_->setPlainText(product->description.value_or(QString()));
  unitId_ = product->unitId;
  categoryId_ = product->categoryId;
  rows_.clear();
  // A product stored without variants gets one row named after the product and carrying its alert
  // quantity; that row has no id, so it shows the opening-stock field and is saved as a new
  // variant.
  if (product->variants.isEmpty()) {
    auto row = std::make_unique<ProductVariantForm>();
    row->nameController->setText(product->name);
    if (product->alertQuantity) row->alertQuantityController->setText(QString::number(*product->alertQuantity));
    rows_.push_back(std::move(row));
  }
  for (const ProductVariantModel& variant : product->variants) {
    auto row = std::make_unique<ProductVariantForm>();
    row->id = variant.id;
    row->nameController->setText(variant.name.value_or(QString()));
    // Prices are written the way priceText writes them, so unformatNumber in saveData reads back
    // the same amount.
    row->priceInController->setText(AddProductViewModel::priceText(variant.priceIn));
    row->priceOutController->setText(AddProductViewModel::priceText(variant.price));
    if (variant.alertQuantity) row->alertQuantityController->setText(QString::number(*variant.alertQuantity));
    rows_.push_back(std::move(row));
  }
  showRows();
}

void AddScreen::initSettings() {
  loadSettingsCache();
  // The currency becomes the price fields' suffix in showRows, which is why showRows runs again
  // below.
  currency_ = getSettingSync(QStringLiteral("currency"));
  online_ = getBoolSetting(QStringLiteral("is_online"));
  deviceAuto_ = getBoolSetting(QStringLiteral("enable_device_auto"));
  deviceButton_->setIcon(AppIcons::icon(deviceAuto_ ? AppIcon::Usb : AppIcon::Scanner, QColor(0x42, 0x42, 0x42)));
  loadUnits(true);
  loadCategories(true);
  showRows();
  // With automatic device reading switched on, the device is read as soon as the settings are in.
  if (deviceAuto_) loadDevices();
}

void AddScreen::loadUnits(bool autoSelectDefault) {
  units_ = vm_->loadUnits();
  // Only an empty choice is filled, so a loaded product keeps its unit. The first unit with
  // isDefault 1 is chosen, otherwise the first unit: units A (0), B (1), C (1) choose B.
  if (autoSelectDefault && !unitId_ && !units_.isEmpty()) {
    unitId_ = units_.first().id;
    for (const UnitModel& unit : units_)
      if (unit.isDefault.value_or(0) == 1) {
        unitId_ = unit.id;
        break;
      }
  }
  showChoices();
}

void AddScreen::loadCategories(bool autoSelectDefault) {
  categories_ = vm_->loadCategories();
  // Categories have no default flag: an empty choice simply takes the first category.
  if (autoSelectDefault && !categoryId_ && !categories_.isEmpty()) categoryId_ = categories_.first().id;
  showChoices();
}

void AddScreen::showChoices() {
  // Deleting the old container also deletes its combos and buttons together with their
  // connections; on the first call the pointer is null.
  delete choicesBox_;
  choicesBox_ = new QWidget(this);
  auto* row = new QHBoxLayout(choicesBox_);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(12);
  struct Choice {
    QList<std::pair<std::optional<qint64>, QString>> entries;
    std::optional<qint64>* chosen;
    const char* emptyKey;
    const char* hintKey;
    QString addRoute;
    bool units;
  };
  QList<std::pair<std::optional<qint64>, QString>> unitEntries, categoryEntries;
  // A record without an id is listed as "Không xác định" with null item data, so choosing it
  // clears the choice.
  for (const UnitModel& u : units_) unitEntries << std::pair{u.id, u.id ? u.name : QStringLiteral("Không xác định")};
  for (const PosCategoryModel& c : categories_) categoryEntries << std::pair{c.id, c.id ? c.name : QStringLiteral("Không xác định")};
  // Both lists are built the same way; `chosen` points at unitId_ or categoryId_, so a selection
  // writes straight into the screen's field.
  const QList<Choice> choices = {
      {unitEntries, &unitId_, "unit_empty", "unit", QStringLiteral("/pos-unit-add"), true},
      {categoryEntries, &categoryId_, "category_empty", "category", QStringLiteral("/pos-category-add"), false}};
  for (const Choice& choice : choices) {
    // An empty list shows a box with an add button that opens the add screen instead of an empty
    // combo box.
    if (choice.entries.isEmpty()) {
      auto* box = new QFrame(choicesBox_);
      box->setObjectName(choice.units ? QStringLiteral("unitEmptyBox") : QStringLiteral("categoryEmptyBox"));
      box->setStyleSheet(QStringLiteral("#%1 { border: 1px solid #bdbdbd; border-radius: 4px; }").arg(box->objectName()));
      auto* line = new QHBoxLayout(box);
      line->setContentsMargins(10, 4, 4, 4);
      line->addWidget(new QLabel(translate(QLatin1String(choice.emptyKey)), box), 1);
      auto* add = roundButton(AppIcon::AddCircle, QColor(0x21, 0x96, 0xf3), choice.units ? "addUnitButton" : "addCategoryButton", box);
      const QString route = choice.addRoute;
      const bool units = choice.units;
      connect(add, &QToolButton::clicked, this, [this, route, units] { pushForReload(route, units); });
      line->addWidget(add);
      row->addWidget(box, 1);
      continue;
    }
    auto* combo = new QComboBox(choicesBox_);
    combo->setObjectName(choice.units ? QStringLiteral("unitComboBox") : QStringLiteral("categoryComboBox"));
    combo->setPlaceholderText(translate(QLatin1String(choice.hintKey)));
    combo->setMinimumHeight(34);
    int current = -1;
    for (const auto& [id, text] : choice.entries) {
      combo->addItem(text, id ? QVariant(*id) : QVariant());
      // The first entry with the chosen id is selected; `current < 0` keeps that first entry when
      // ids repeat.
      if (id && *choice.chosen && *id == **choice.chosen && current < 0) current = combo->count() - 1;
    }
    // A chosen id that no entry has (its record was deleted) shows the hint and stays.
    combo->setCurrentIndex(current);
    std::optional<qint64>* chosen = choice.chosen;
    // QComboBox::activated is emitted only for the user's choices, not for setCurrentIndex above,
    // so a rebuild never changes the choice.
    connect(combo, &QComboBox::activated, this, [combo, chosen](int index) {
      const QVariant value = combo->itemData(index);
      *chosen = value.isValid() ? std::optional<qint64>(value.toLongLong()) : std::nullopt;
    });
    row->addWidget(FormParts::labeled(translate(QLatin1String(choice.hintKey)), combo, choicesBox_), 1);
  }
  choicesColumn_->addWidget(choicesBox_);
}

void AddScreen::pushForReload(const QString& route, bool units) {
  // The lists are reloaded only when the pushed screen popped with a successful NotifyBack; they
  // reload with autoSelectDefault false, so the current choice stays as it was.
  Navigator::of(this)->pushNamed(route).then(this, [this, units](const QVariant& result) {
    const auto back = notifyBackOf(result);
    if (!back) return;
    UIHelpers::showSnackBar(this, *back);
    if (!back->status) return;
    if (units) loadUnits(false);
    else loadCategories(false);
  });
}

void AddScreen::showRows() {
  // This must come before rowsBox_ is deleted: the row fields are placed again in the new blocks,
  // and deleting the box deletes whatever is still inside it.
  FormParts::releaseRowFields(rows_);
  delete rowsBox_;
  rowsBox_ = new QWidget(this);
  auto* column = new QVBoxLayout(rowsBox_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  const int n = int(rows_.size());
  for (int i = 0; i < n; ++i) {
    ProductVariantForm& row = *rows_[i];
    auto* block = new QFrame(rowsBox_);
    block->setObjectName(QStringLiteral("variantBlock"));
    block->setStyleSheet(QStringLiteral("#variantBlock { border: 1px solid #eeeeee; border-radius: 6px; }"));
    auto* blockColumn = new QVBoxLayout(block);
    blockColumn->setContentsMargins(10, 8, 10, 8);
    // The variant name field is shown only with two or more rows; a single row keeps whatever name
    // it holds, either the loaded name or empty.
    if (n >= 2) blockColumn->addWidget(FormParts::labeled(translate(QStringLiteral("variant_name")), row.nameController, block));
    row.priceInController->setSuffix(currency_);
    row.priceOutController->setSuffix(currency_);
    auto* prices = new QHBoxLayout;
    prices->addWidget(FormParts::labeled(translate(QStringLiteral("price_in")), row.priceInController, block), 1);
    prices->addWidget(FormParts::labeled(translate(QStringLiteral("price_out")), row.priceOutController, block), 1);
    blockColumn->addLayout(prices);
    auto* counts = new QHBoxLayout;
    counts->addWidget(FormParts::labeled(translate(QStringLiteral("alert_quantity")), row.alertQuantityController, block), 1);
    // Opening stock only for a variant that is not stored yet; stored stock is corrected
    // on the stock screens.
    if (!row.id) counts->addWidget(FormParts::labeled(translate(QStringLiteral("stock")), row.stockController, block), 1);
    // Only the last row gets the add button and every other row gets a remove button: three rows
    // give remove, remove, add.
    const bool last = i == n - 1;
    auto* button = roundButton(last ? AppIcon::AddCircle : AppIcon::RemoveCircle, last ? kGreen : kRed,
                               last ? "addRowButton" : "removeRowButton", block);
    connect(button, &QToolButton::clicked, this, [this, i, last] {
      // After the current click: the rebuild deletes this button.
      QTimer::singleShot(0, this, [this, i, last] { last ? addRow() : removeRow(i); });
    });
    counts->addWidget(button, 0, Qt::AlignBottom);
    blockColumn->addLayout(counts);
    column->addWidget(block);
  }
  rowsColumn_->addWidget(rowsBox_);
}

void AddScreen::addRow() {
  rows_.push_back(std::make_unique<ProductVariantForm>());
  showRows();
}

void AddScreen::removeRow(int index) {
  // The last row stays: it carries the add button.
  if (index < 0 || index >= int(rows_.size()) - 1) return;
  // Only stored variants are remembered for removal at the save; a new row just disappears from
  // the form.
  if (rows_[index]->id) removedIds_ << *rows_[index]->id;
  rows_.erase(rows_.begin() + index);
  showRows();
}

void AddScreen::refreshFromViewModel() {
  skuError_->setVisible(vm_->skuExists);
  // The indicator and the button text both follow the view model's busy state.
  saving_->setVisible(vm_->isLoading());
  if (vm_->isLoading()) {
    save_->setText(translate(QStringLiteral("saving")));
    save_->setIcon(QIcon());
  } else {
    save_->setText(translate(QStringLiteral("save")));
    save_->setIcon(AppIcons::icon(AppIcon::Save, Qt::white));
  }
}

void AddScreen::pressSave() {
  if (vm_->isLoading()) return;
  if (vm_->isSaved) return resetForm();
  saveData();
}

// Only SKU, name and description are cleared; the variant rows, the choices and the removed ids
// stay as they are.
void AddScreen::resetForm() {
  sku_->clear();
  name_->clear();
  description_->clear();
}

void AddScreen::saveData() {
  const QString name = name_->text().trimmed();
  const QString skuText = sku_->text().trimmed();
  // Both fields are checked after trimming, so text made only of spaces counts as empty.
  if (name.isEmpty() || skuText.isEmpty()) return UIHelpers::showSnackBar(this, false, QStringLiteral("name_and_sku_required"));
  const ProductModel product = vm_->productFromForm(name, AppSettingHelper::createSku(skuText),
                                                    description_->toPlainText().trimmed(), unitId_, categoryId_, units_,
                                                    categories_);
  QList<QVariantMap> maps;
  for (const auto& row : rows_) {
    // The maps follow the order of rows_; prices pass through unformatNumber and quantities
    // through wholeOrNull.
    maps << QVariantMap{
        {QStringLiteral("id"), row->id ? QVariant(*row->id) : QVariant()},
        {QStringLiteral("name"), row->nameController->text().trimmed()},
        {QStringLiteral("priceIn"), AppSettingHelper::unformatNumber(row->priceInController->text().trimmed())},
        {QStringLiteral("priceOut"), AppSettingHelper::unformatNumber(row->priceOutController->text().trimmed())},
        {QStringLiteral("alertQuantity"), wholeOrNull(row->alertQuantityController->text())},
        {QStringLiteral("stockQuantity"), wholeOrNull(row->stockController->text())}};
  }
  vm_->saveData(product, maps, removedIds_, online_).then(this, [this](NotifyBack result) {
    // The screen may have been closed while the save ran; then nothing on it is touched.
    if (!Navigator::isMounted(this)) return;
    if (!result.status) return UIHelpers::showSnackBar(this, false, result.message);
    resetForm();
    // Shown before the page goes: the snack bar lives on the window.
    UIHelpers::showSnackBar(this, true, result.message);
    // Popping with the NotifyBack lets the screen that pushed this one read the result, the same
    // way pushForReload reads it here.
    Navigator::of(this)->pop(QVariant::fromValue(result));
  });
}

QFuture<void> AddScreen::loadDevices() {
  // The Android reader comes before the iPhone reader.
  const QList<DeviceReaders::Reader> readers{DeviceReaders::reader(DeviceReaders::Kind::Android),
                                             DeviceReaders::reader(DeviceReaders::Kind::Iphone)};
  // Only empty fields are written, so the first reader with a value wins.
  return DeviceReaders::readInTurn(this, readers, [this](const Json& map) {
    if (!Navigator::isMounted(this)) return;
    QString brand = jsonText(map, "Brand");
    // Only the first letter is raised: "apple" becomes "Apple".
    if (!brand.isEmpty()) brand = brand.left(1).toUpper() + brand.mid(1);
    const auto type = map.find("ProductType");
    // Without a ProductType string nothing is filled, not even the SKU.
    if (type == map.end() || !type->is_string()) return;
    const QString model = mobiles::convertProductType(JsonUtil::str(type->get<std::string>()));
    // Trimming drops the leading space when there is no brand.
    if (name_->text().isEmpty()) name_->setText((brand + QLatin1Char(' ') + model).trimmed());
    if (sku_->text().isEmpty()) sku_->setText(jsonText(map, "SerialNumber"));
    if (description_->toPlainText().isEmpty()) {
      // The description combines region, IMEI, RAM and ROM texts behind fixed labels; missing keys
      // leave empty parts, and the final trim removes the outer spaces.
      const QString text = QStringLiteral("Regon: ") + jsonText(map, "RegionInfo") + QLatin1Char(' ') + QStringLiteral("imei: ") +
                           jsonText(map, "InternationalMobileEquipmentIdentity") + QLatin1Char(' ') + jsonText(map, "RamRounded") +
                           QLatin1Char(' ') + jsonText(map, "RomRounded") + QLatin1Char(' ');
      description_->setPlainText(text.trimmed());
    }
  });
}

}  // namespace products
