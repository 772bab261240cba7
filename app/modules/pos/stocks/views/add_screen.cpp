#include "modules/pos/stocks/views/add_screen.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "config/settings_cache.h"
#include "config/translations.h"
#include "modules/pos/layouts/resizable_left_menu.h"
#include "modules/pos/stocks/viewmodels/add_view_model.h"
#include "modules/pos/stocks/widgets/product_suggestion_box.h"
#include "modules/pos/stocks/widgets/table_product_add_stock.h"
#include "modules/pos/widgets/code_input_field.h"
#include "ui/app_bar.h"
#include "ui/app_icons.h"
#include "ui/busy_indicator.h"
#include "ui/navigator.h"
#include "ui/ui_helpers.h"

namespace stocks {

AddScreen::AddScreen(RouteContext& ctx, QWidget* parent) : QWidget(parent), vm_(ctx.read<AddViewModel>()) {
  setObjectName(QStringLiteral("stockAddScreen"));
  // Only a real flag opens the correction: "true", 1 or anything else counts as false.
  const QVariant edit = ctx.argument(QStringLiteral("edit"));
  edit_ = edit.typeId() == QMetaType::Bool && edit.toBool();
  std::optional<qint64> productId;
  const QVariant given = ctx.argument(QStringLiteral("productId"));
  bool isNumber = false;
  const qint64 id = given.toLongLong(&isNumber);
  if (given.isValid() && !given.isNull() && isNumber) productId = id;

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  appBar_ = new AppBar(translate(edit_ ? QStringLiteral("stock_edit") : QStringLiteral("stock_in")), this);
  column->addWidget(appBar_);

  auto* body = new QHBoxLayout;
  body->setSpacing(0);
  // Closed once, the bar stays closed for the visit.
  leftMenu_ = new ResizableLeftMenu(50, 100, [this] { leftMenu_->hide(); }, this);
  body->addWidget(leftMenu_);
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setFocusPolicy(Qt::NoFocus);  // a click that no field takes goes to the code field
  auto* form = new QWidget(scroll);
  auto* formColumn = new QVBoxLayout(form);
  formColumn->setContentsMargins(20, 16, 20, 16);
  formColumn->setSpacing(10);
  if (!edit_) {
    CodeInputField::Settings settings;
    settings.onSubmit = [this](const QString& sku) {
      // The code is taken: its suggestions would add the same lines a second time.
      suggestions_->clear();
      const QList<StockItemModel> found = vm_->linesOfSku(sku, edit_);
      if (found.isEmpty()) return;
      lines_ += found;
      redraw();
    };
    settings.onChanged = [this](const QString& text) { updateSuggestions(text); };
    code_ = new CodeInputField(settings, form);
    // A tapped suggestion or a line's button leaves the keyboard to the scanner, and a
    // scan into a line's quantity still adds its product.
    code_->readScansIn(this);
    formColumn->addWidget(code_);
  }
  suggestions_ = new ProductSuggestionBox(form);
  connect(suggestions_, &ProductSuggestionBox::picked, this, [this](const ProductModel& product) {
    if (product.id) addProduct(*product.id);
    if (code_) code_->clear();
    suggestions_->clear();
  });
  formColumn->addWidget(suggestions_);
  table_ = new TableProductAddStock(form);
  table_->onQuantityChanged = [this](int index, int quantity) { setQuantity(index, quantity); };
  table_->onRemove = [this](int index) { removeProductOf(index); };
  formColumn->addWidget(table_);
  formColumn->addSpacing(20);

  save_ = new QPushButton(AppIcons::icon(AppIcon::Save, Qt::white), translate(QStringLiteral("save")), form);
  save_->setObjectName(QStringLiteral("saveButton"));
  save_->setMinimumHeight(42);
  save_->setStyleSheet(QStringLiteral("QPushButton { background: #2196f3; color: white; border-radius: 6px; font-weight: bold; }"
                                      "QPushButton:disabled { background: #90caf9; }"));
  auto* saveRow = new QHBoxLayout(save_);
  saveRow->setContentsMargins(0, 0, 0, 0);
  spinner_ = new BusyIndicator(22, 2.5, Qt::white, save_);
  spinner_->hide();
  saveRow->addStretch();
  saveRow->addWidget(spinner_);
  saveRow->addStretch();
  connect(save_, &QPushButton::clicked, this, &AddScreen::save);
  formColumn->addWidget(save_);
  formColumn->addStretch();
  scroll->setWidget(form);
  body->addWidget(scroll, 1);
  column->addLayout(body, 1);

  connect(vm_, &ViewModel::changed, this, &AddScreen::syncBusy);
  QTimer::singleShot(0, this, &AddScreen::initSettings);
  // The product's lines come as their own task once the screen stands.
  if (productId) QTimer::singleShot(0, this, [this, id = *productId] { addProduct(id); });
}

AddScreen::~AddScreen() {
  // Whatever takes the screen away (its back arrow, the side rail, the window closing), a
  // quantity typed and not taken goes with the lines it belongs to, which are not saved
  // either: the field leaving the keyboard on the way out must not redraw a screen whose
  // parts are already gone.
  table_->detach();
}

void AddScreen::initSettings() {
  loadSettingsCache();
  isOnline_ = getBoolSetting(QStringLiteral("is_online"));
}

void AddScreen::addProduct(qint64 productId) {
  const QList<StockItemModel> found = vm_->linesOfProduct(productId, edit_);
  if (found.isEmpty()) return;
  lines_ += found;
  redraw();
}

void AddScreen::setQuantity(int index, int quantity) {
  if (index < 0 || index >= lines_.size() || quantity < 0) return;
  lines_[index].quantity = quantity;
  redraw();
}

void AddScreen::removeProductOf(int index) {
  if (index < 0 || index >= lines_.size()) return;
  table_->takeTyped();  // a quantity typed in another line is that line's
  const qint64 productId = lines_[index].productId;
  lines_.removeIf([productId](const StockItemModel& line) { return line.productId == productId; });
  redraw();
}

void AddScreen::updateSuggestions(const QString& text) {
  suggestions_->setProducts(text.isEmpty() ? QList<ProductModel>{} : vm_->suggestionsFor(text));
}

void AddScreen::redraw() { table_->setLines(lines_); }

void AddScreen::syncBusy() {
  const bool busy = vm_->isLoading();
  save_->setEnabled(!busy);
  save_->setText(busy ? QString() : translate(QStringLiteral("save")));
  save_->setIcon(busy ? QIcon() : AppIcons::icon(AppIcon::Save, Qt::white));
  spinner_->setVisible(busy);
}

void AddScreen::save() {
  if (vm_->isLoading()) return;
  // A quantity typed but not yet taken counts: the keyboard may still be in its field
  // (a scan-ready screen keeps it there through a click on a button).
  table_->takeTyped();
  vm_->saveStockItems(lines_, edit_, isOnline_).then(this, [this](NotifyBack result) {
    UIHelpers::showSnackBar(this, result);
    if (!result.status) return;
    lines_.clear();
    redraw();
    Navigator::of(this)->pop(QVariant::fromValue(result));
  });
}

}  // namespace stocks
