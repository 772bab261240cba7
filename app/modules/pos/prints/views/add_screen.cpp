/*
 * Builds the print-template editor: name, description, kind, sizes, a list of element cards, a
 * default switch and a save button. The elements live in elements_ as JSON objects, and every card
 * control writes back into elements_[index]. Switches and choice lists rebuild all cards through
 * rebuildElements; number fields store on each edit. loadArgs fills the form from a stored
 * template when both printId and type are given. saveData checks the name, turns the form into a
 * PrintTemplateModel through buildTemplate and hands it to the view model, closing the screen on
 * success.
 */
#include "modules/pos/prints/views/add_screen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "config/translations.h"
#include "modules/pos/prints/viewmodels/add_print_template_view_model.h"
#include "ui/app_bar.h"
#include "ui/app_icons.h"
#include "ui/app_theme.h"
#include "ui/clear_layout.h"
#include "ui/form_validators.h"
#include "ui/loading_button.h"
#include "ui/navigator.h"
#include "ui/ui_helpers.h"

namespace prints {
namespace {

// These kind values are stored as the template's type and also serve as translation keys.
const QString kProductLabel = QStringLiteral("product_label");
const QString kSaleReceipt = QStringLiteral("sale_receipt");

QString textOf(const Json& e, const char* key, const QString& fallback) { return JsonUtil::text(e, key, fallback); }

// Only a JSON boolean counts; a string "true" or a number falls back to the default.
bool flagOf(const Json& e, const char* key, bool fallback) {
  return e.contains(key) && e[key].is_boolean() ? e[key].get<bool>() : fallback;
}

// A number field's initial text: the stored value, else the default.
QString numberText(const Json& e, const char* key, const QString& fallback) {
  // A missing key or a JSON null gives the fallback; any other value is turned into text.
  return e.contains(key) && !e[key].is_null() ? textOf(e, key, fallback) : fallback;
}

QComboBox* choiceList(const QList<std::pair<QString, QString>>& entries, const QString& current, const char* name,
                      QWidget* parent) {
  auto* list = new QComboBox(parent);
  list->setObjectName(QLatin1String(name));
  for (const auto& [value, label] : entries) list->addItem(label, value);
  // An unknown current value makes findData return -1, so the first entry is selected instead of
  // none.
  list->setCurrentIndex(qMax(0, list->findData(current)));
  return list;
}

QLineEdit* numberField(const QString& text, const char* name, QWidget* parent) {
  auto* field = new QLineEdit(text, parent);
  field->setObjectName(QLatin1String(name));
  field->setMaximumWidth(90);
  return field;
}

}  // namespace

// The widgets are built first, and loadArgs then fills them, so it needs kindList_ and the fields
// to exist.
AddScreen::AddScreen(RouteContext& ctx, QWidget* parent) : QWidget(parent), vm_(ctx.read<AddPrintTemplateViewModel>()) {
  setObjectName(QStringLiteral("printAddScreen"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  appBar_ = new AppBar(QString(), this);
  layout->addWidget(appBar_);

  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* form = new QWidget(scroll);
  auto* column = new QVBoxLayout(form);
  column->setContentsMargins(20, 16, 20, 16);
  column->setSpacing(8);

  nameLabel_ = new QLabel(form);
  column->addWidget(nameLabel_);
  name_ = new QLineEdit(form);
  name_->setObjectName(QStringLiteral("nameLineEdit"));
  column->addWidget(name_);
  nameError_ = new QLabel(form);
  nameError_->setObjectName(QStringLiteral("nameErrorLabel"));
  nameError_->setStyleSheet(QStringLiteral("color: #d32f2f;"));
  nameError_->hide();
  column->addWidget(nameError_);
  column->addWidget(new QLabel(QLatin1Char(' ') + translate(QStringLiteral("description")) + QLatin1Char(' '), form));
  description_ = new QLineEdit(form);
  description_->setObjectName(QStringLiteral("descriptionLineEdit"));
  column->addWidget(description_);

  column->addWidget(new QLabel(QStringLiteral("Loại in"), form));
  // kind_ still holds its initial value here; loadArgs may change it and re-select the list.
  kindList_ = choiceList({{kProductLabel, translate(kProductLabel)}, {kSaleReceipt, translate(kSaleReceipt)}}, kind_,
                         "kindComboBox", form);
  // activated fires only on a user's choice, so the setCurrentIndex call in loadArgs does not come
  // back through this slot.
  connect(kindList_, &QComboBox::activated, this, [this] {
    kind_ = kindList_->currentData().toString();
    redraw();
  });
  column->addWidget(kindList_);

  auto* sizes = new QGridLayout;
  sizes->setHorizontalSpacing(12);
  const auto sizeField = [&](const char* labelKey, const char* name, int col) {
    sizes->addWidget(new QLabel(translate(QLatin1String(labelKey)), form), 0, col);
    auto* field = new QLineEdit(form);
    field->setObjectName(QLatin1String(name));
    sizes->addWidget(field, 1, col);
    return field;
  };
  width_ = sizeField("width", "widthLineEdit", 0);
  height_ = sizeField("height", "heightLineEdit", 1);
  columns_ = sizeField("labels_per_column", "columnsLineEdit", 2);
  column->addLayout(sizes);

  elementBox_ = new QWidget(form);
  elementBox_->setObjectName(QStringLiteral("elementBox"));
  elementList_ = new QVBoxLayout(elementBox_);
  elementList_->setContentsMargins(0, 8, 0, 8);
  elementList_->setSpacing(8);
  column->addWidget(elementBox_);

  auto* add = new QToolButton(form);
  add->setObjectName(QStringLiteral("addElementButton"));
  add->setIcon(AppIcons::icon(AppIcon::AddCircle, QColor(0x4c, 0xaf, 0x50)));
  add->setText(translate(QStringLiteral("add")));
  add->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  connect(add, &QToolButton::clicked, this, &AddScreen::addElement);
  column->addWidget(add, 0, Qt::AlignLeft);

  default_ = new QCheckBox(translate(QStringLiteral("is_default")), form);
  default_->setObjectName(QStringLiteral("defaultSwitch"));
  // The switch writes 1 or 0; loadArgs also sets isDefault_ directly from the stored template.
  connect(default_, &QCheckBox::toggled, this, [this](bool on) { isDefault_ = on ? 1 : 0; });
  column->addWidget(default_);

  save_ = new LoadingButton(AppIcon::Save, translate(QStringLiteral("save")), form);
  save_->setObjectName(QStringLiteral("saveButton"));
  save_->setColors(AppTheme::kSeed, Qt::white);
  save_->setBusyText(translate(QStringLiteral("saving")));
  save_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  save_->setMinimumHeight(40);
  connect(save_, &QPushButton::clicked, this, &AddScreen::saveData);
  column->addWidget(save_);
  column->addStretch();
  scroll->setWidget(form);
  layout->addWidget(scroll, 1);

  // The save button follows the view model's loading state on each change notification.
  connect(vm_, &ViewModel::changed, this, [this] { save_->setBusy(vm_->isLoading()); });
  // loadArgs runs before redraw, so the title follows the loaded kind and the name label can show
  // idBackend_.
  loadArgs(ctx.arguments());
  redraw();
  rebuildElements();
}

void AddScreen::loadArgs(const QVariantMap& arguments) {
  const QVariant printId = arguments.value(QStringLiteral("printId"));
  const QVariant type = arguments.value(QStringLiteral("type"));
  // Both printId and type must be present and non-null; otherwise the form stays blank for a new
  // template. An unknown type falls back to product_label.
  if (!printId.isValid() || printId.isNull() || !type.isValid() || type.isNull()) return;
  const QString given = type.toString();
  kind_ = given == kProductLabel || given == kSaleReceipt ? given : kProductLabel;
  kindList_->setCurrentIndex(kindList_->findData(kind_));
  bool ok = false;
  const qint64 id = printId.toLongLong(&ok);
  // A printId that does not convert to an integer leaves the kind chosen but loads nothing.
  if (!ok) return;
  std::optional<PrintTemplateModel> tpl;
  // A read error shows as a snack bar, and the form stays as a new template.
  try {
    tpl = PrintTemplateModel::find(id);
  } catch (const std::exception& e) {
    UIHelpers::showSnackBar(this, false, QString::fromUtf8(e.what()));
  }
  if (!tpl) return;
  const auto number = [](const std::optional<qint64>& v) { return v ? QString::number(*v) : QString(); };
  name_->setText(tpl->name);
  description_->setText(tpl->description.value_or(QString()));
  width_->setText(number(tpl->width));
  height_->setText(number(tpl->height));
  // rows_ has no field on the form; it is kept so that buildTemplate writes the stored row back.
  rows_ = tpl->row;
  columns_->setText(number(tpl->column));
  isDefault_ = tpl->isDefault.value_or(0);
  default_->setChecked(*isDefault_ == 1);
  // id_ and idBackend_ are carried into the model that buildTemplate makes.
  id_ = tpl->id;
  idBackend_ = tpl->idBackend;
  elements_.clear();
  // Elements come from the template's elements() list; without one, no cards are shown.
  if (const auto list = tpl->elements())
    for (const Json& e : *list) elements_ << e;
}

void AddScreen::redraw() {
  appBar_->setTitle(
      translate(kind_ == kProductLabel ? QStringLiteral("print_product_label") : QStringLiteral("print_sales_receipt")));
  const QString nameKey = translate(QStringLiteral("name"));
  // The name label shows the backend id when the template has one, otherwise a generic caption.
  nameLabel_->setText(idBackend_ ? nameKey + QStringLiteral(": ") + QString::number(*idBackend_)
                                 : nameKey + QLatin1Char(' ') + translate(QStringLiteral("print_template")) + QLatin1Char(' '));
}

void AddScreen::rebuildElements() {
  clearLayout(elementList_);
  // Cards capture their index, so the whole list is rebuilt after each change that moves elements
  // or alters a card's rows. This keeps the indexes in step with elements_.
  for (int i = 0; i < elements_.size(); ++i) elementList_->addWidget(buildConfigRow(i));
}

QString AddScreen::codeKindOf(const Json& element) {
  const QString kind = textOf(element, "option_value", QString());
  static const QStringList kinds{QStringLiteral("qr"), QStringLiteral("barcode"), QStringLiteral("text"), QStringLiteral("none")};
  // Any option_value outside qr, barcode, text and none, including a missing one, shows as qr.
  return kinds.contains(kind) ? kind : QStringLiteral("qr");
}

QWidget* AddScreen::buildConfigRow(int index) {
  // e is read only while the card is built; later edits go through elements_[index], since a
  // rebuild replaces the card.
  const Json& e = elements_[index];
  auto* card = new QFrame(elementBox_);
  card->setObjectName(QStringLiteral("elementCard"));
  card->setStyleSheet(QStringLiteral("#elementCard { border: 1px solid #e0e0e0; border-radius: 6px; }"));
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(10, 8, 10, 8);

  const QString type = textOf(e, "type", QString());
  auto* first = new QHBoxLayout;
  first->addWidget(new QLabel(QStringLiteral("Element"), card));
  auto* typeList = choiceList({{QStringLiteral("title"), translate(QStringLiteral("title"))},
                               {QStringLiteral("variant"), translate(QStringLiteral("variant")) + QLatin1Char(' ') +
                                                               translate(QStringLiteral("product"))},
                               {QStringLiteral("price"), translate(QStringLiteral("price"))},
                               {QStringLiteral("sku"), translate(QStringLiteral("sku"))},
                               {QStringLiteral("description"), translate(QStringLiteral("description"))}},
                              type, "elementComboBox", card);
  // A type change resets option_value and rebuilds the cards, because the rows a card has depend
  // on its type.
  connect(typeList, &QComboBox::activated, this,
          [this, index, typeList] { chooseElementType(index, typeList->currentData().toString()); });
  first->addWidget(typeList, 1);
  // Each switch shows the element's flag, or the fallback when the key is missing or not a
  // boolean, and stores clicks back under the same key.
  const auto switchFor = [&](const QString& label, const char* key, bool fallback, const char* name) {
    auto* box = new QCheckBox(label, card);
    box->setObjectName(QLatin1String(name));
    box->setChecked(flagOf(e, key, fallback));
    connect(box, &QCheckBox::clicked, this, [this, index, key](bool on) { setElementFlag(index, key, on); });
    return box;
  };
  first->addWidget(switchFor(translate(QStringLiteral("capitalize")), "uppercase", false, "uppercaseSwitch"));
  first->addWidget(switchFor(translate(QStringLiteral("display")), "visible", true, "visibleSwitch"));
  column->addLayout(first);

  // Typing in a number field changes the element without redrawing the card.
  const auto storeNumber = [this, index](QLineEdit* field, const char* key, double fallback, bool whole) {
    connect(field, &QLineEdit::textEdited, this, [this, index, key, fallback, whole](const QString& text) {
      // This check ignores an index that lies beyond a list that has since shrunk.
      if (index >= elements_.size()) return;
      if (whole) {
        // Text that is not an integer stores the fallback: "2.5" typed in priority stores 1.
        elements_[index][key] = wholeNumber(text).value_or(qint64(fallback));
        return;
      }
      bool ok = false;
      const double value = text.trimmed().toDouble(&ok);
      // Non-numeric or non-finite text stores the fallback: "abc" in size stores 60, while "14.5"
      // in font size stores 14.5.
      elements_[index][key] = ok && std::isfinite(value) ? value : fallback;
    });
  };

  // Only sku elements get the code-kind row, and the size and text switches appear unless the kind
  // is none.
  if (type == QLatin1String("sku")) {
    const QString codeKind = codeKindOf(e);
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(new QLabel(QStringLiteral("Kiểu mã"), card));
    auto* codeList = choiceList({{QStringLiteral("qr"), QStringLiteral("QR Code")},
                                 {QStringLiteral("barcode"), QStringLiteral("Barcode")},
                                 {QStringLiteral("text"), QStringLiteral("Text")},
                                 {QStringLiteral("none"), translate(QStringLiteral("none"))}},
                                codeKind, "codeKindComboBox", card);
    connect(codeList, &QComboBox::activated, this,
            [this, index, codeList] { chooseCodeKind(index, codeList->currentData().toString()); });
    codeRow->addWidget(codeList, 1);
    column->addLayout(codeRow);
    if (codeKind != QLatin1String("none")) {
      auto* sizeRow = new QHBoxLayout;
      sizeRow->addWidget(new QLabel(QStringLiteral("Kích thước"), card));
      // The size field shows the stored size or 60, the same value storeNumber writes for bad
      // input.
      auto* size = numberField(numberText(e, "size", QStringLiteral("60")), "codeSizeLineEdit", card);
      storeNumber(size, "size", 60, false);
      sizeRow->addWidget(size);
      sizeRow->addWidget(new QLabel(QStringLiteral("Mã chữ"), card));
      auto* showText = new QCheckBox(card);
      showText->setObjectName(QStringLiteral("showTextSwitch"));
      showText->setChecked(flagOf(e, "showText", true));
      connect(showText, &QCheckBox::clicked, this, [this, index](bool on) { setElementFlag(index, "showText", on); });
      sizeRow->addWidget(showText);
      sizeRow->addStretch();
      column->addLayout(sizeRow);
    }
  }
  // Font size, alignment and weight apply only to these four kinds; sku and the new-element kind
  // text get none of them.
  static const QStringList textKinds{QStringLiteral("title"), QStringLiteral("description"), QStringLiteral("price"),
                                     QStringLiteral("variant")};
  if (textKinds.contains(type)) {
    auto* fontRow = new QHBoxLayout;
    fontRow->setObjectName(QStringLiteral("fontRow"));
    fontRow->addWidget(new QLabel(QStringLiteral("Font size"), card));
    auto* fontSize = numberField(numberText(e, "fontSize", QStringLiteral("12")), "fontSizeLineEdit", card);
    storeNumber(fontSize, "fontSize", 12, false);
    fontRow->addWidget(fontSize);
    fontRow->addWidget(new QLabel(QStringLiteral("Căn lề"), card));
    // Left alignment and normal weight are only what the lists show when the key is unset; nothing
    // is written until the user chooses.
    auto* align = choiceList({{QStringLiteral("left"), QStringLiteral("Trái")},
                              {QStringLiteral("center"), QStringLiteral("Giữa")},
                              {QStringLiteral("right"), QStringLiteral("Phải")}},
                             textOf(e, "align", QStringLiteral("left")), "alignComboBox", card);
    connect(align, &QComboBox::activated, this,
            [this, index, align] { chooseElementValue(index, "align", align->currentData().toString()); });
    fontRow->addWidget(align);
    fontRow->addWidget(new QLabel(QStringLiteral("Độ đậm"), card));
    auto* weight = choiceList({{QStringLiteral("normal"), QStringLiteral("Thường")}, {QStringLiteral("bold"), QStringLiteral("Đậm")}},
                              textOf(e, "fontWeight", QStringLiteral("normal")), "fontWeightComboBox", card);
    connect(weight, &QComboBox::activated, this,
            [this, index, weight] { chooseElementValue(index, "fontWeight", weight->currentData().toString()); });
    fontRow->addWidget(weight);
    fontRow->addStretch();
    column->addLayout(fontRow);
  }

  auto* last = new QHBoxLayout;
  // Only text and option elements get this second uppercase switch. The type list offers neither
  // kind, so the switch shows on a new element until a type is picked.
  if (type == QLatin1String("text") || type == QLatin1String("option"))
    last->addWidget(switchFor(QStringLiteral("Viết hoa"), "uppercase", false, "upperCaseSwitch"));
  last->addWidget(new QLabel(QStringLiteral("Priority"), card));
  auto* priority = numberField(numberText(e, "priority", QStringLiteral("1")), "priorityLineEdit", card);
  // Priority is stored as a whole number, falling back to 1.
  storeNumber(priority, "priority", 1, true);
  last->addWidget(priority);
  last->addStretch();
  auto* remove = new QToolButton(card);
  remove->setObjectName(QStringLiteral("deleteElementButton"));
  remove->setIcon(AppIcons::icon(AppIcon::Delete, QColor(0xf4, 0x43, 0x36)));
  remove->setToolTip(translate(QStringLiteral("delete")));
  remove->setAutoRaise(true);
  // A captured index stays right for removal because every removal rebuilds all cards with fresh
  // indexes.
  connect(remove, &QToolButton::clicked, this, [this, index] { removeElement(index); });
  last->addWidget(remove);
  column->addLayout(last);
  return card;
}

void AddScreen::addElement() {
  // A new element prints once its kind is chosen: its "display" switch shows on, and so
  // it is.
  elements_ << Json{{"type", "text"}, {"field", ""}, {"x", 0}, {"y", 0}, {"visible", true}};
  // The new card's type list shows its first entry, since text is not among its choices, while the
  // element keeps type text until one is picked.
  rebuildElements();
}

void AddScreen::removeElement(int index) {
  // Out-of-range indexes are ignored here, as in every element setter below.
  if (index < 0 || index >= elements_.size()) return;
  elements_.removeAt(index);
  rebuildElements();
}

void AddScreen::chooseElementType(int index, const QString& type) {
  if (index < 0 || index >= elements_.size()) return;
  Json& e = elements_[index];
  e["type"] = type.toStdString();
  // A type change drops option_value; variant gets only_row, sku gets qr, and other types carry
  // none.
  e.erase("option_value");
  if (type == QLatin1String("variant")) e["option_value"] = "only_row";
  if (type == QLatin1String("sku")) e["option_value"] = "qr";
  rebuildElements();
}

void AddScreen::chooseCodeKind(int index, const QString& kind) {
  if (index < 0 || index >= elements_.size()) return;
  elements_[index]["option_value"] = kind.toStdString();
  // Choosing none also hides the element, and any other code kind shows it again.
  elements_[index]["visible"] = kind != QLatin1String("none");
  rebuildElements();
}

void AddScreen::setElementFlag(int index, const char* key, bool on) {
  if (index < 0 || index >= elements_.size()) return;
  elements_[index][key] = on;
  // Flags rebuild the cards too, which keeps a text element's two uppercase switches in step.
  rebuildElements();
}

void AddScreen::chooseElementValue(int index, const char* key, const QString& value) {
  if (index < 0 || index >= elements_.size()) return;
  elements_[index][key] = value.toStdString();
  rebuildElements();
}

std::optional<qint64> AddScreen::wholeNumber(const QString& text) {
  bool ok = false;
  // Accepts only integer text after trimming: " 12" gives 12, while "12.0" or "" gives none.
  const qint64 value = text.trimmed().toLongLong(&ok);
  return ok ? std::optional<qint64>(value) : std::nullopt;
}

// Width, height and column are read from text, so non-integer text saves them as empty. config
// repeats the sizes with 0 for empty ones: width "35" and height "" give config width 35 and
// height 0.
PrintTemplateModel AddScreen::buildTemplate() const {
  PrintTemplateModel t;
  t.id = id_;
  t.idBackend = idBackend_;
  t.name = name_->text().trimmed();
  t.description = description_->text().trimmed();
  t.type = kind_;
  t.isDefault = isDefault_.value_or(0);
  t.width = wholeNumber(width_->text());
  t.height = wholeNumber(height_->text());
  t.row = rows_;
  t.column = wholeNumber(columns_->text());
  Json list = Json::array();
  for (const Json& e : elements_) list.push_back(e);
  const auto orZero = [](const std::optional<qint64>& v) { return static_cast<long long>(v.value_or(0)); };
  t.config = Json{{"width", orZero(t.width)},  {"height", orZero(t.height)}, {"row", orZero(t.row)},
                  {"column", orZero(t.column)}, {"elements", list}};
  return t;
}

bool AddScreen::validate() {
  // Only the name is checked; the error label shows and hides with the validator's message.
  const QString error = requiredValidator(name_->text());
  nameError_->setText(error);
  nameError_->setVisible(!error.isEmpty());
  return error.isEmpty();
}

void AddScreen::saveData() {
  // A click while a save runs, or with an invalid name, does nothing.
  if (vm_->isLoading() || !validate()) return;
  const NotifyBack result = vm_->saveData(buildTemplate());
  // The screen may have closed during the save; nothing on it is touched then.
  if (!Navigator::isMounted(this)) return;
  // A failure stays on the screen with a snack bar, while success pops the route with the
  // NotifyBack as its result.
  if (!result.status) return UIHelpers::showSnackBar(this, result);
  Navigator::of(this)->pop(QVariant::fromValue(result));
}

}  // namespace prints
