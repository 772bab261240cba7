/*
 * Builds the serial-number entry screen: an app bar over a row holding the resizable left menu, a
 * grey divider and a scrolling form with the code field, a fixed note, the suggestion box, the
 * stock table and a save button. Typing in the code field fills the suggestion box from the static
 * AddViewModel::suggestionsFor. Submitting the field and picking a suggestion both call
 * takeProduct, which empties the two widgets and prints the held lines to the debug console. Save
 * only shows a snack bar notice for kNoticeMs.
 */
#include "modules/pos/stocks/views/add_imei_screen.h"

#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "config/translations.h"
#include "modules/pos/layouts/resizable_left_menu.h"
#include "modules/pos/stocks/viewmodels/add_view_model.h"
#include "modules/pos/stocks/widgets/product_suggestion_box.h"
#include "modules/pos/stocks/widgets/table_product_add_stock.h"
#include "modules/pos/widgets/code_input_field.h"
#include "ui/app_bar.h"
#include "ui/app_icons.h"
#include "ui/ui_helpers.h"

AddImeiScreen::AddImeiScreen(RouteContext& /*ctx*/, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("stockAddImeiScreen"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(new AppBar(translate(QStringLiteral("create_product")), this));

  auto* body = new QHBoxLayout;
  body->setSpacing(0);
  // The menu gets an empty close callback, so this screen does nothing of its own when the menu is
  // closed.
  body->addWidget(new ResizableLeftMenu(50, 100, {}, this));
  auto* divider = new QFrame(this);
  divider->setObjectName(QStringLiteral("greyDivider"));
  divider->setFixedWidth(2);
  divider->setStyleSheet(QStringLiteral("background: #bdbdbd;"));
  body->addWidget(divider);

  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setFocusPolicy(Qt::NoFocus);  // a click that no field takes goes to the code field
  auto* form = new QWidget(scroll);
  auto* formColumn = new QVBoxLayout(form);
  formColumn->setContentsMargins(20, 16, 20, 16);
  formColumn->setSpacing(10);
  CodeInputField::Settings settings;
  // The submitted text is dropped; takeProduct reads nothing from it.
  settings.onSubmit = [this](const QString&) { takeProduct(); };
  settings.onChanged = [this](const QString& text) {
    // Empty text clears the box without a query. Any other text asks the static suggestionsFor, so
    // this screen needs no view model instance. suggestions_ is assigned further down; this lambda
    // only runs on later edits, after the constructor has set it.
    suggestions_->setProducts(text.isEmpty() ? QList<ProductModel>{} : stocks::AddViewModel::suggestionsFor(text));
  };
  code_ = new CodeInputField(settings, form);
  code_->keepKeyboardOnClicksIn(this);
  formColumn->addWidget(code_);

  auto* note = new QLabel(QStringLiteral("💡 Ghi chú:\n"
                                         "- Sẽ có thể sử dụng tại phiên bản lần sau.\n"
                                         "- Quét mã 2d từ *#06#.\n"
                                         "- Lấy dc imei và tên thiết bị *#06#.\n"
                                         "- Sau đó lưu vào danh sách "),
                          form);
  note->setObjectName(QStringLiteral("noteLabel"));
  note->setWordWrap(true);
  note->setStyleSheet(QStringLiteral("QLabel { border: 1px solid #ffcc80; border-radius: 6px; background: #fff8e1; padding: 10px; }"));
  formColumn->addWidget(note);

  suggestions_ = new ProductSuggestionBox(form);
  // The picked product is not read, so picking has the same effect as submitting the code.
  connect(suggestions_, &ProductSuggestionBox::picked, this, [this] { takeProduct(); });
  formColumn->addWidget(suggestions_);
  table_ = new TableProductAddStock(form);
  formColumn->addWidget(table_);
  formColumn->addSpacing(20);
  save_ = new QPushButton(AppIcons::icon(AppIcon::Save, Qt::white), translate(QStringLiteral("save")), form);
  save_->setObjectName(QStringLiteral("saveButton"));
  save_->setMinimumHeight(42);
  save_->setStyleSheet(QStringLiteral("QPushButton { background: #2196f3; color: white; border-radius: 6px; font-weight: bold; }"));
  // Saving never reads lines_ or the table; it only shows the fixed notice for kNoticeMs.
  connect(save_, &QPushButton::clicked, this,
          [this] { UIHelpers::showPlainSnackBar(this, QStringLiteral("Chưa có sản phẩm nào để lưu."), kNoticeMs); });
  formColumn->addWidget(save_);
  formColumn->addStretch();
  scroll->setWidget(form);
  body->addWidget(scroll, 1);
  column->addLayout(body, 1);
}

void AddImeiScreen::takeProduct() {
  // The field and the box are emptied before the log, so the next scan starts from a blank input.
  code_->clear();
  suggestions_->clear();
  qDebug().noquote() << "✅ importItems hiện tại:";
  // Each line is printed as product name, variant name (empty when absent) and quantity, between a
  // header and a ruled line.
  for (const StockItemModel& line : lines_)
    qDebug().noquote() << line.product.name << line.variantName.value_or(QString()) << line.quantity;
  qDebug().noquote() << "---------------------------------------------";
}
