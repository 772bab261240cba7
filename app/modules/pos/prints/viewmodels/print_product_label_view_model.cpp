/*
 * Turns label lines into one label map per printed copy, and looks up the products, variants,
 * stock and templates those lines are built from. The id, SKU, suggestion and template lookups
 * catch read errors, write them to the debug console and answer empty.
 * linesForProduct(ProductModel) does the per-variant work that the id and SKU lookups share. It
 * throws on to whoever calls it directly.
 */
#include "modules/pos/prints/viewmodels/print_product_label_view_model.h"

#include <QDebug>

#include "modules/pos/products/models/product_model.h"
#include "modules/pos/products/models/product_variant_model.h"
#include "modules/pos/stocks/models/inventory_movement_model.h"

void PrintProductLabelViewModel::setItems(const QList<PrintItemModel>& lines) {
  items = lines;
  safeNotify();
}

QList<QVariantMap> PrintProductLabelViewModel::buildPrintData() const {
  QList<QVariantMap> labels;
  for (const PrintItemModel& line : items) {
    const QVariantMap label{{QStringLiteral("productName"), line.productName},
                            {QStringLiteral("variantName"), line.variantName.value_or(QString(""))},
                            {QStringLiteral("price"), line.price},
                            {QStringLiteral("sku"), line.sku}};
    // A line with quantity 3 yields three identical maps; a quantity of 0 or less yields none.
    for (int i = 0; i < line.quantity; ++i) labels << label;
  }
  return labels;
}

// A product that cannot be read adds no line; the reason goes to the debug console.
QList<PrintItemModel> PrintProductLabelViewModel::linesForProduct(qint64 productId) {
  try {
    const std::optional<ProductModel> product = ProductModel::find(productId);
    return product ? linesForProduct(*product) : QList<PrintItemModel>();
  } catch (const std::exception& e) {
    qDebug().noquote() << e.what();
    return {};
  }
}

QList<PrintItemModel> PrintProductLabelViewModel::linesOfSku(const QString& sku) {
  try {
    const std::optional<ProductModel> product = ProductModel::findByCode(sku);
    return product ? linesForProduct(*product) : QList<PrintItemModel>();
  } catch (const std::exception& e) {
    qDebug().noquote() << e.what();
    return {};
  }
}

QList<ProductModel> PrintProductLabelViewModel::suggestionsFor(const QString& text) {
  // A type-ahead list needs no more than a screenful.
  constexpr int kMaxSuggestions = 50;
  try {
    return ProductModel::searchByKeyword(text, kMaxSuggestions);
  } catch (const std::exception& e) {
    qDebug().noquote() << e.what();
    return {};
  }
}

std::optional<PrintTemplateModel> PrintProductLabelViewModel::defaultTemplate(const QString& type) {
  try {
    return PrintTemplateModel::findByType(type);
  } catch (const std::exception& e) {
    qDebug().noquote() << e.what();
    return std::nullopt;
  }
}

QList<PrintItemModel> PrintProductLabelViewModel::linesForProduct(const ProductModel& product) {
  QList<PrintItemModel> lines;
  // A product without an id has no variants to look up, so it yields no lines.
  if (!product.id) return lines;
  for (const ProductVariantModel& variant : ProductVariantModel::findByProductId(*product.id)) {
    // Variants without an id are skipped, because the id is both the line's variant id and the SKU
    // suffix.
    if (!variant.id) continue;
    const auto stock = InventoryMovementModel::findByVariantId(*variant.id);
    // The label SKU is the product SKU, an underscore and the variant id: "AB12" with variant 7
    // gives "AB12_7". The quantity starts at the stock level.
    lines << PrintItemModel{product.name, *variant.id, variant.name,
                            product.sku + QLatin1Char('_') + QString::number(*variant.id), variant.price,
                            stock ? stock->quantity : 0};
  }
  return lines;
}
