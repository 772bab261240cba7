/*
 * Builds the order-price screen on the shared form scaffold and fills it only after the
 * constructor returns. loadArgs turns the view model's rows into ProductVariantForm rows and lays
 * them out. initSettings then reads the currency and adds it as a suffix to every price field.
 * saveData passes the typed order prices to the view model in row order, copies the resulting
 * order ids back onto the rows and pops the screen with true.
 */
#include "modules/pos/products/views/add_variant_order_screen.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "config/settings_cache.h"
#include "config/translations.h"
#include "modules/pos/layouts/resizable_left_menu.h"
#include "modules/pos/products/viewmodels/add_variant_order_view_model.h"
#include "modules/pos/products/views/form_parts.h"
#include "ui/app_bar.h"
#include "ui/app_icons.h"
#include "ui/navigator.h"
#include "ui/ui_helpers.h"

AddVariantOrderScreen::AddVariantOrderScreen(RouteContext& ctx, QWidget* parent)
    : QWidget(parent), vm_(ctx.read<AddVariantOrderViewModel>()) {
  setObjectName(QStringLiteral("addVariantOrderScreen"));
  const FormParts::Scaffold scaffold =
      FormParts::buildScaffold(this, translate(QStringLiteral("create_product")), new ResizableLeftMenu(50, 100, {}, this));
  appBar_ = scaffold.appBar;
  QWidget* form = scaffold.form;
  QVBoxLayout* formColumn = scaffold.formColumn;
  nameLabel_ = new QLabel(translate(QStringLiteral("product_name")), form);
  formColumn->addWidget(nameLabel_);
  productName_ = new QLabel(form);
  productName_->setObjectName(QStringLiteral("productNameLabel"));
  QFont bold = productName_->font();
  bold.setBold(true);
  productName_->setFont(bold);
  formColumn->addWidget(productName_);
  formColumn->addWidget(FormParts::heading(translate(QStringLiteral("product_variant")), form));
  rowsColumn_ = new QVBoxLayout;
  formColumn->addLayout(rowsColumn_);
  save_ = new QPushButton(AppIcons::icon(AppIcon::Save, Qt::white), translate(QStringLiteral("save")), form);
  save_->setObjectName(QStringLiteral("saveButton"));
  save_->setStyleSheet(FormParts::primaryButtonStyle());
  connect(save_, &QPushButton::clicked, this, &AddVariantOrderScreen::saveData);
  formColumn->addWidget(save_, 0, Qt::AlignLeft);
  formColumn->addStretch();

  const QVariantMap arguments = ctx.arguments();
  // Both calls run on later event-loop turns and are queued in this order, so rows_ already exists
  // when initSettings puts the currency on the rows; the first showRows still runs with an empty
  // currency_.
  QTimer::singleShot(0, this, [this, arguments] { loadArgs(arguments); });
  QTimer::singleShot(0, this, &AddVariantOrderScreen::initSettings);
}

void AddVariantOrderScreen::loadArgs(const QVariantMap& arguments) {
  const QVariant productId = arguments.value(QStringLiteral("productId"));
  bool ok = false;
  const qint64 id = productId.toLongLong(&ok);
  // A missing, null or non-numeric productId (for example "abc", which leaves ok false) closes the
  // screen with no result.
  if (!productId.isValid() || productId.isNull() || !ok) {
    if (Navigator::isMounted(this)) Navigator::of(this)->pop();
    return;
  }
  // If the load fails, the screen stays open with the "create_product" title and no rows.
  if (!vm_->load(id)) return;
  appBar_->setTitle(translate(QStringLiteral("edit_variant")));
  // The label becomes the translated text followed by ": " and the backend id, and is shown only
  // when that id exists.
  if (vm_->product->idBackend)
    nameLabel_->setText(translate(QStringLiteral("product_name")) + QStringLiteral(": %1").arg(*vm_->product->idBackend));
  productName_->setText(vm_->product->name);
  // The rows are rebuilt from scratch in the view model's order; saveData relies on that order
  // matching vm_->rows.
  rows_.clear();
  for (const AddVariantOrderViewModel::Row& row : vm_->rows) {
    auto form = std::make_unique<ProductVariantForm>();
    form->variantId = row.variantId;
    form->variantOrderId = row.variantOrderId;
    form->nameController->setText(row.name);
    form->priceInController->setText(row.priceIn);
    // The purchase price goes into priceInController, which showRows disables, and the current
    // order price goes into priceOutController, the only field the user edits.
    form->priceOutController->setText(row.orderPrice);
    rows_.push_back(std::move(form));
  }
  showRows();
}

void AddVariantOrderScreen::initSettings() {
  loadSettingsCache();
  currency_ = getSettingSync(QStringLiteral("currency"));
  for (const auto& row : rows_) {
    row->priceInController->setSuffix(currency_);
    row->priceOutController->setSuffix(currency_);
  }
}

void AddVariantOrderScreen::showRows() {
  // The old fields are detached first because deleting rowsBox_ also deletes its child widgets,
  // which would leave the rows holding deleted fields.
  FormParts::releaseRowFields(rows_);
  delete rowsBox_;
  rowsBox_ = new QWidget(this);
  auto* column = new QVBoxLayout(rowsBox_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  for (const auto& row : rows_) {
    // The variant name is shown, read-only, only when there are two or more rows; a single-variant
    // product shows just its two prices.
    if (rows_.size() >= 2) {
      row->nameController->setEnabled(false);
      column->addWidget(FormParts::labeled(translate(QStringLiteral("product_variant")), row->nameController, rowsBox_));
    }
    row->priceInController->setEnabled(false);
    row->priceInController->setSuffix(currency_);
    row->priceOutController->setSuffix(currency_);
    auto* prices = new QHBoxLayout;
    prices->addWidget(FormParts::labeled(translate(QStringLiteral("price_in")), row->priceInController, rowsBox_), 1);
    prices->addWidget(FormParts::labeled(translate(QStringLiteral("price_out")), row->priceOutController, rowsBox_), 1);
    column->addLayout(prices);
  }
  rowsColumn_->addWidget(rowsBox_);
}

void AddVariantOrderScreen::saveData() {
  QList<QString> prices;
  // The prices are collected in row order, so prices[i] belongs to vm_->rows[i].
  for (const auto& row : rows_) prices << row->priceOutController->text();
  const NotifyBack result = vm_->save(prices);
  // If the screen has left the navigator while saving, nothing further is done.
  if (!Navigator::isMounted(this)) return;
  if (!result.status) return UIHelpers::showSnackBar(this, false, result.message);
  // The loop stops at the shorter of the two lists, so a view model with fewer rows than the form
  // cannot be indexed past its end.
  for (size_t i = 0; i < rows_.size() && i < size_t(vm_->rows.size()); ++i) rows_[i]->variantOrderId = vm_->rows[int(i)].variantOrderId;
  UIHelpers::showSnackBar(this, true, result.message);
  // The caller receives true rather than a NotifyBack; the list screen shows nothing for it.
  Navigator::of(this)->pop(true);
}
