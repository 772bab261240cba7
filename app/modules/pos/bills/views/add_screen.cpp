/*
 * The stock-in form is built whole in the constructor: a customer picker that sets the supplier
 * label, a column of variant rows, a description, and a unit and a category drop-down, each of
 * which trades places with an empty box holding an add button. Units and categories are read at
 * construction and read again when the add form pushed from that button returns. The first variant
 * row waits for the first frame, after the product form's view model has been looked up. Each Row
 * owns its ProductVariantForm, and refreshRowButtons rewires the tab order and the add or remove
 * icons whenever the rows change.
 */
#include "modules/pos/bills/views/add_screen.h"

#include <QComboBox>
#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/settings_cache.h"
#include "config/translations.h"
#include "modules/pos/bills/viewmodels/add_bill_view_model.h"
#include "modules/pos/guest/models/guest_model.h"
#include "modules/pos/guest/widgets/guest_form_search.h"
#include "modules/pos/layouts/resizable_left_menu.h"
#include "modules/pos/products/viewmodels/add_product_view_model.h"
#include "modules/pos/products/widgets/product_variant_form.h"
#include "modules/pos/widgets/list_parts.h"
#include "modules/pos/widgets/list_row_parts.h"
#include "ui/app_bar.h"
#include "ui/app_icons.h"
#include "ui/navigator.h"
#include "ui/ui_helpers.h"
#include "ui/view_model_scope.h"

namespace bills {
namespace {

// Icon colours: green for the last row's add button, red for the remove buttons of the rows above
// it, blue for the add-unit and add-category buttons.
const QColor kGreen(0x43, 0xa0, 0x47);
const QColor kRed(0xf4, 0x43, 0x36);
const QColor kBlue(0x21, 0x96, 0xf3);

// The field is reparented into a new box under a translated caption and given a 36-pixel minimum
// height. The box keeps a fixed height, so fields do not stretch in the scrolling column.
QWidget* labelled(const QString& key, QWidget* field, QWidget* parent) {
  auto* box = new QWidget(parent);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  auto* label = new QLabel(translate(key), box);
  label->setStyleSheet(QStringLiteral("color: #616161; font-size: 12px;"));
  column->addWidget(label);
  field->setParent(box);
  field->setMinimumHeight(36);
  column->addWidget(field);
  box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  return box;
}

// A choice among records: the empty-list box with its add button, or the drop-down.
template <typename Record>
void fillChoice(QComboBox* box, const QList<Record>& records, const std::optional<qint64>& chosen) {
  // No signal goes out while the box is cleared and refilled. The chosen ids change only in the
  // activated handler, which answers user picks.
  const QSignalBlocker quiet(box);
  box->clear();
  // A record without an id is listed under the fixed placeholder text with null data, and picking
  // it sets the chosen id to none.
  for (const Record& record : records)
    box->addItem(record.id ? record.name : QStringLiteral("Không xác định"),
                 record.id ? QVariant(*record.id) : QVariant());
  // A chosen id shows only while it is listed.
  box->setCurrentIndex(chosen ? box->findData(*chosen) : -1);
}

// The records of a choice; a list that cannot be read offers the empty box and its add
// button instead of ending the form.
template <typename Record>
void readList(QList<Record>& into, QList<Record> (*getAll)()) {
  try {
    into = getAll();
  } catch (const std::exception& e) {
    // The warning log is the only trace of the failure, and the user sees no message.
    qWarning().noquote() << "❌ stock-in form: list not read:" << e.what();
    into.clear();
  }
}

}  // namespace

AddScreen::Row::~Row() {
  form.reset();  // its fields first, then the block that laid them out
  // The block holds the labelled boxes and the row button as children, so deleting it also takes
  // the row off rowsLayout_ and off the screen.
  delete block;
}

AddScreen::AddScreen(RouteContext& ctx, QWidget* parent) : QWidget(parent), vm_(ctx.read<AddBillViewModel>()) {
  setObjectName(QStringLiteral("billAddScreen"));
  auto* root = new QHBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);
  // The close callback hides the menu and clears showLeftMenu, the form state that tests read.
  leftMenu_ = new ResizableLeftMenu(50, 100, [this] {
    showLeftMenu = false;
    leftMenu_->hide();
  });
  root->addWidget(leftMenu_);
  root->addWidget(ListParts::verticalDivider(this));

  auto* column = new QVBoxLayout;
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* bar = new AppBar(translate(QStringLiteral("inventory_import_create")), this);
  bar->setTitleCentered(true);
  column->addWidget(bar);
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* form = new QWidget(scroll);
  auto* list = new QVBoxLayout(form);
  list->setContentsMargins(16, 12, 16, 16);
  list->setSpacing(10);

  picker_ = new GuestFormSearch(QStringLiteral("add_bill"), [this](const GuestModel& customer) {
    // After the next frame, as the picker finishes its own handling of the tap first.
    QTimer::singleShot(0, this, [this, customer] { pickSupplier(customer); });
  }, form);
  list->addWidget(picker_);
  // Shows the default "Guest" until a customer is picked.
  supplier_ = new QLabel(supplierName, form);
  supplier_->setObjectName(QStringLiteral("supplierNameLabel"));
  supplier_->setStyleSheet(QStringLiteral("font-weight: bold;"));
  list->addWidget(supplier_);
  auto* heading = new QLabel(translate(QStringLiteral("product_variant")), form);
  heading->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 15px;"));
  list->addWidget(heading);
  // Rows sit in their own fixed-height container, so addRow and removeRow only touch rowsLayout_,
  // and the heading and the description keep their order around them.
  auto* rows = new QWidget(form);
  rowsLayout_ = new QVBoxLayout(rows);
  rowsLayout_->setContentsMargins(0, 0, 0, 0);
  rowsLayout_->setSpacing(10);
  rows->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  list->addWidget(rows);

  description_ = new QPlainTextEdit;
  description_->setObjectName(QStringLiteral("descriptionTextEdit"));
  description_->setTabChangesFocus(true);  // the keyboard moves on, as a "next" action
  // Three text lines plus 16 pixels for frame and padding: with a line spacing of 15 that is 61
  // pixels.
  description_->setFixedHeight(description_->fontMetrics().lineSpacing() * 3 + 16);
  list->addWidget(labelled(QStringLiteral("description"), description_, form));

  auto* choices = new QHBoxLayout;
  // Builds one choice area and returns it. An empty box with a caption and an add button sits
  // beside a combo box, and redrawChoices shows exactly one of the two. `box` is an out reference,
  // so it sets the caller's member pointer.
  const auto choiceArea = [&](const QString& emptyKey, const QString& hintKey, const QString& route, bool isUnits,
                              QComboBox*& box) {
    auto* area = new QWidget(form);
    auto* areaRow = new QHBoxLayout(area);
    areaRow->setContentsMargins(0, 0, 0, 0);
    auto* empty = new QFrame(area);
    empty->setObjectName(isUnits ? QStringLiteral("unitEmptyBox") : QStringLiteral("categoryEmptyBox"));
    empty->setStyleSheet(QStringLiteral("QFrame { border: 1px solid #e0e0e0; border-radius: 6px; }"));
    auto* emptyRow = new QHBoxLayout(empty);
    emptyRow->addWidget(new QLabel(translate(emptyKey), empty), 1);
    auto* add = ListRowParts::iconButton(AppIcon::AddCircle, kBlue, hintKey, isUnits ? "addUnitButton" : "addCategoryButton",
                                         empty);
    // Opens the unit or category form. When that form returns, only the matching list is read
    // again.
    connect(add, &QToolButton::clicked, this, [this, route, isUnits] { openForm(route, isUnits); });
    emptyRow->addWidget(add);
    areaRow->addWidget(empty);
    box = new QComboBox(area);
    box->setObjectName(isUnits ? QStringLiteral("unitComboBox") : QStringLiteral("categoryComboBox"));
    box->setPlaceholderText(translate(hintKey));
    box->setMinimumHeight(36);
    // activated fires only on a user pick, so the index set by fillChoice does not write back. The
    // item's data gives the id, and the placeholder's null data gives none.
    connect(box, &QComboBox::activated, this, [this, box, isUnits](int index) {
      const QVariant id = box->itemData(index);
      std::optional<qint64> chosen = id.isNull() ? std::nullopt : std::optional<qint64>(id.toLongLong());
      (isUnits ? chosenUnitId : chosenCategoryId) = chosen;
    });
    areaRow->addWidget(box);
    choices->addWidget(area, 1);
    return area;
  };
  // The area pointers are kept so redrawChoices can switch between each empty box and its combo
  // box.
  unitArea_ = choiceArea(QStringLiteral("unit_empty"), QStringLiteral("unit"), QStringLiteral("/pos-unit-add"), true, unitBox_);
  categoryArea_ = choiceArea(QStringLiteral("category_empty"), QStringLiteral("category"),
                             QStringLiteral("/pos-category-add"), false, categoryBox_);
  list->addLayout(choices);

  save_ = new QPushButton(AppIcons::icon(AppIcon::Save, Qt::white), translate(QStringLiteral("save")), form);
  save_->setObjectName(QStringLiteral("saveButton"));
  save_->setStyleSheet(QStringLiteral("QPushButton { background: #1976d2; color: white; padding: 10px; border-radius: 6px; }"));
  connect(save_, &QPushButton::clicked, this, [this] { save(); });
  list->addWidget(save_);
  list->addStretch();
  scroll->setWidget(form);
  column->addWidget(scroll, 1);
  root->addLayout(column, 1);

  // Start: the settings first, then the currency, the units and the categories.
  loadSettingsCache();
  // Read synchronously after the cache load. It becomes the suffix of every row's price fields, so
  // it is set before the first addRow runs after the first frame.
  currency = getSettingSync(QStringLiteral("currency"));
  readList(units, &UnitModel::getAll);
  readList(categories, &PosCategoryModel::getAll);
  // Nothing is chosen yet, so both combo boxes start with no current item and show their hint
  // text.
  redrawChoices();
}

// The rows go first, each deleting its form and block while the rest of the screen is still whole.
AddScreen::~AddScreen() { rows_.clear(); }

void AddScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Only the first show schedules afterFirstFrame, so showing the screen again keeps its rows.
  if (firstFrameDone_) return;
  firstFrameDone_ = true;
  QTimer::singleShot(0, this, &AddScreen::afterFirstFrame);
}

void AddScreen::afterFirstFrame() {
  // Looked up once, as the product form's view model of this route.
  ViewModelScope::lookup<AddProductViewModel>(this);
  // The first row is added here, not in the constructor, so the lookup above comes before it.
  addRow();
}

void AddScreen::addRow() {
  auto row = std::make_unique<Row>();
  row->form = std::make_unique<ProductVariantForm>();
  ProductVariantForm* form = row->form.get();
  row->block = new QWidget;
  row->block->setObjectName(QStringLiteral("variantRow"));
  auto* block = new QVBoxLayout(row->block);
  block->setContentsMargins(0, 0, 0, 0);
  form->nameController->setStyleSheet(QStringLiteral("QLineEdit { background: #e3f2fd; border: 1px solid #bbdefb; "
                                                     "border-radius: 4px; padding: 4px; } QLineEdit:focus { border-color: #1976d2; }"));
  block->addWidget(labelled(QStringLiteral("variant_name"), form->nameController, row->block));
  auto* prices = new QHBoxLayout;
  // Both price fields get the currency as suffix. The hint asks input methods for number keys.
  for (AmountLineEdit* price : {form->priceInController, form->priceOutController}) {
    price->setSuffix(currency);
    price->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  }
  prices->addWidget(labelled(QStringLiteral("price_in"), form->priceInController, row->block), 1);
  prices->addWidget(labelled(QStringLiteral("price_out"), form->priceOutController, row->block), 1);
  row->button = new QToolButton(row->block);
  row->button->setAutoRaise(true);
  row->button->setIconSize(QSize(26, 26));
  // The raw pointer stays valid while the row is in rows_. The button that captures it is deleted
  // with the row's block.
  Row* self = row.get();
  // The role is decided at click time: the last row's button adds a row, and any other removes its
  // own row, found by pointer. Example: with three rows, a click on the second calls removeRow(1),
  // and the former third row becomes last with the add icon.
  connect(row->button, &QToolButton::clicked, this, [this, self] {
    const bool last = !rows_.empty() && rows_.back().get() == self;
    if (last) return addRow();
    for (size_t i = 0; i < rows_.size(); ++i)
      if (rows_[i].get() == self) return removeRow(int(i));
  });
  prices->addWidget(row->button, 0, Qt::AlignBottom);
  block->addLayout(prices);
  rowsLayout_->addWidget(row->block);
  rows_.push_back(std::move(row));
  refreshRowButtons();
}

void AddScreen::removeRow(int index) {
  // An index outside the list is ignored. Through the buttons the last row is never removed,
  // because its button adds.
  if (index < 0 || index >= int(rows_.size())) return;
  // Erasing destroys the Row, whose destructor deletes its block.
  rows_.erase(rows_.begin() + index);
  refreshRowButtons();
}

void AddScreen::refreshRowButtons() {
  // The keyboard moves through the form in the order it reads, rows added later included.
  QList<QWidget*> order{picker_->searchField()};
  for (const auto& row : rows_)
    order << row->form->nameController << row->form->priceInController << row->form->priceOutController << row->button;
  order << description_ << unitBox_ << categoryBox_ << save_;
  // Each pair is chained: the picker's search field, then each row's name, purchase price, sale
  // price and button, then the description, the unit, the category and save.
  for (int i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
  // Only the last row's button is a green add button; every other row gets a red remove button,
  // with object names tests can find.
  for (size_t i = 0; i < rows_.size(); ++i) {
    const bool last = i + 1 == rows_.size();
    QToolButton* button = rows_[i]->button;
    button->setObjectName(last ? QStringLiteral("addRowButton") : QStringLiteral("removeRowButton"));
    button->setIcon(AppIcons::icon(last ? AppIcon::AddCircle : AppIcon::RemoveCircle, last ? kGreen : kRed));
  }
}

// The short name counts only when it is not blank after trimming, but it is shown untrimmed.
// Example: a short name of "  " with a name of "Shop A" gives "Shop A"; both blank gives "Guest".
void AddScreen::pickSupplier(const GuestModel& customer) {
  const QString shortName = customer.nameSort.value_or(QString()).trimmed();
  if (!shortName.isEmpty())
    supplierName = customer.nameSort.value_or(QString());
  else if (!customer.name.trimmed().isEmpty())
    supplierName = customer.name;
  else
    supplierName = QStringLiteral("Guest");
  supplier_->setText(supplierName);
  // Each branch gives a non-empty name, so after a pick the label is visible.
  supplier_->setVisible(!supplierName.isEmpty());
}

void AddScreen::reloadUnits() {
  // The chosen id is kept and shows again only if the new list still holds it.
  readList(units, &UnitModel::getAll);
  redrawChoices();
}

void AddScreen::reloadCategories() {
  readList(categories, &PosCategoryModel::getAll);
  redrawChoices();
}

void AddScreen::redrawChoices() {
  const auto show = [](QWidget* area, QComboBox* box, bool empty) {
    // The empty box is created before the combo box, so it is the QFrame that findChild returns.
    area->findChild<QFrame*>()->setVisible(empty);
    box->setVisible(!empty);
  };
  fillChoice(unitBox_, units, chosenUnitId);
  fillChoice(categoryBox_, categories, chosenCategoryId);
  show(unitArea_, unitBox_, units.isEmpty());
  show(categoryArea_, categoryBox_, categories.isEmpty());
}

void AddScreen::openForm(const QString& route, bool isUnits) {
  Navigator* navigator = Navigator::of(this);
  // Without a navigator above the screen, the add button does nothing.
  if (!navigator) return;
  // The reload is tied to the pushed route's result through ListParts::onEditResult.
  ListParts::onEditResult(this, navigator->pushNamed(route), [this, isUnits] {
    if (isUnits)
      reloadUnits();
    else
      reloadCategories();
  });
}

bool AddScreen::save() {
  // No field carries a rule yet, so the check passes; nothing is stored and nothing shown.
  return true;
}

}  // namespace bills
