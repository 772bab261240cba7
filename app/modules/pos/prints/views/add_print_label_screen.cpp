#include "modules/pos/prints/views/add_print_label_screen.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "config/translations.h"
#include "modules/pos/prints/models/print_template_model.h"
#include "modules/pos/prints/models/printer_device.h"
#include "modules/pos/prints/viewmodels/print_product_label_view_model.h"
#include "modules/pos/prints/widgets/print_service_product_label.h"
#include "modules/pos/prints/widgets/table_print_items.h"
#include "modules/pos/products/models/product_model.h"
#include "modules/pos/stocks/widgets/product_suggestion_box.h"
#include "modules/pos/widgets/code_input_field.h"
#include "ui/app_bar.h"
#include "ui/app_icons.h"
#include "ui/navigator.h"
#include "ui/ui_helpers.h"

namespace {
const QString kProductLabel = QStringLiteral("product_label");
}  // namespace

AddPrintLabelScreen::AddPrintLabelScreen(RouteContext& ctx, QWidget* parent)
    : QWidget(parent), vm_(ctx.read<PrintProductLabelViewModel>()) {
  setObjectName(QStringLiteral("addPrintLabelScreen"));
  if (const auto printer = PrinterStorage::load(PrinterStorage::kProductLabel))
    qDebug().noquote() << QStringLiteral("Print Device = %1 :: %2 x %3 dpi= %4")
                              .arg(printer->name)
                              .arg(printer->paperWidth)
                              .arg(printer->paperHeight)
                              .arg(printer->dpi);
  else
    qDebug().noquote() << QStringLiteral("Không tìm thấy máy in");

  const QVariant type = ctx.argument(QStringLiteral("type"));
  if (type.typeId() == QMetaType::QString) type_ = type.toString();

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  appBar_ = new AppBar(translate(type_ == kProductLabel ? QStringLiteral("print_product_label")
                                                        : QStringLiteral("print_sales_receipt")),
                       this);
  column->addWidget(appBar_);

  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setFocusPolicy(Qt::NoFocus);  // a click that no field takes goes to the code field
  auto* form = new QWidget(scroll);
  auto* formColumn = new QVBoxLayout(form);
  formColumn->setContentsMargins(20, 16, 20, 16);
  formColumn->setSpacing(10);
  if (type_ == kProductLabel) {
    CodeInputField::Settings settings;
    settings.onSubmit = [this](const QString& sku) {
      // The code is taken: its suggestions would add the same labels a second time.
      suggestions_->clear();
      const QList<PrintItemModel> found = PrintProductLabelViewModel::linesOfSku(sku);
      if (found.isEmpty()) return;
      lines_ += found;
      redraw();
    };
    settings.onChanged = [this](const QString& text) {
      suggestions_->setProducts(text.isEmpty() ? QList<ProductModel>{} : PrintProductLabelViewModel::suggestionsFor(text));
    };
    code_ = new CodeInputField(settings, form);
    // A tapped suggestion or a line's button leaves the keyboard to the scanner, and a
    // scan into a line's quantity still adds its labels.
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
  table_ = new TablePrintItems(form);
  table_->onQuantityChanged = [this](int index, int quantity) { setQuantity(index, quantity); };
  table_->onRemove = [this](int index) { removeVariantOf(index); };
  formColumn->addWidget(table_);
  formColumn->addSpacing(20);

  print_ = new QPushButton(AppIcons::icon(AppIcon::Printer, Qt::white), QStringLiteral("In tem"), form);
  print_->setObjectName(QStringLiteral("printButton"));
  print_->setMinimumHeight(42);
  print_->setStyleSheet(
      QStringLiteral("QPushButton { background: #2196f3; color: white; border-radius: 6px; font-weight: bold; }"));
  // Reached by Tab, never taken by a click: the next scan after printing goes to the code.
  print_->setFocusPolicy(Qt::TabFocus);
  connect(print_, &QPushButton::clicked, this, &AddPrintLabelScreen::print);
  formColumn->addWidget(print_);
  formColumn->addStretch();
  scroll->setWidget(form);
  column->addWidget(scroll, 1);

  const QVariantMap arguments = ctx.arguments();
  // The arguments are read once the screen stands, so its snack bars have a page to show on.
  QTimer::singleShot(0, this, [this, arguments] { readArguments(arguments); });
}

AddPrintLabelScreen::~AddPrintLabelScreen() {
  // A quantity typed and not taken goes with the sheet: the field leaving the keyboard on
  // the way out must not redraw a sheet whose parts are already gone.
  table_->detach();
}

void AddPrintLabelScreen::readArguments(const QVariantMap& arguments) {
  if (type_.isEmpty()) {
    UIHelpers::showSnackBar(this, false, QStringLiteral("Không xác định được loại bản in"));
    return;
  }
  const std::optional<PrintTemplateModel> tpl = PrintProductLabelViewModel::defaultTemplate(type_);
  if (!tpl) {
    UIHelpers::showSnackBar(this, false, QStringLiteral("Bản in chưa được cài đặt"));
    return;
  }
  qDebug().noquote() << QStringLiteral("template name == ") + tpl->name + QStringLiteral(", type = ") + tpl->type;
  const QVariant productId = arguments.value(QStringLiteral("productId"));
  bool whole = false;
  const qint64 id = productId.toLongLong(&whole);
  const bool isInteger = productId.typeId() == QMetaType::Int || productId.typeId() == QMetaType::LongLong ||
                         productId.typeId() == QMetaType::UInt || productId.typeId() == QMetaType::ULongLong;
  if (isInteger && whole)
    addProduct(id);
  else
    qDebug().noquote() << QStringLiteral("productId không hợp lệ: ") + productId.toString();
}

void AddPrintLabelScreen::addProduct(qint64 productId) {
  const QList<PrintItemModel> found = PrintProductLabelViewModel::linesForProduct(productId);
  if (found.isEmpty()) return;
  lines_ += found;
  redraw();
}

void AddPrintLabelScreen::setQuantity(int index, int quantity) {
  if (index < 0 || index >= lines_.size() || quantity < 0) return;
  lines_[index].quantity = quantity;
  redraw();
}

void AddPrintLabelScreen::removeVariantOf(int index) {
  if (index < 0 || index >= lines_.size()) return;
  table_->takeTyped();  // a quantity typed in another line is that line's
  const qint64 variantId = lines_[index].variantId;
  lines_.removeIf([variantId](const PrintItemModel& line) { return line.variantId == variantId; });
  redraw();
}

void AddPrintLabelScreen::redraw() { table_->setItems(lines_); }

void AddPrintLabelScreen::print() {
  if (type_.isEmpty()) return;
  // A quantity typed but not yet taken counts: the print button takes no keyboard from
  // the quantity field on a click.
  table_->takeTyped();
  vm_->setItems(lines_);
  const QList<QVariantMap> labels = vm_->buildPrintData();
  // The outcome is always told: a failure's reason, or where the sheet was written.
  try {
    const QString path = PrintServiceProductLabel::createPrintPreview(labels, type_);
    UIHelpers::showSnackBar(this, true, QStringLiteral("Đã tạo tệp tem"), path);
  } catch (const std::exception& e) {
    UIHelpers::showSnackBar(this, false, QString::fromUtf8(e.what()));
  }
}
