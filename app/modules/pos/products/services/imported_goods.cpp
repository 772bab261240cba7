#include "modules/pos/products/services/imported_goods.h"

#include "config/record_values.h"
#include "config/sql.h"

namespace ImportedGoods {

std::optional<ProductModel> findProduct(const ProductModel& line) {
  if (RecordValue::hasId(line.idBackend)) return ProductModel::getByIdBackEnd(*line.idBackend);
  if (!line.sku.trimmed().isEmpty()) return ProductModel::findByCode(line.sku);
  return Sql::selectRecord<ProductModel>(
      QStringLiteral("SELECT * FROM pos_products WHERE (sku IS NULL OR sku = '') AND name = ? ORDER BY id LIMIT 1"),
      {line.name});
}

Stored storeProduct(ProductModel& product, const QString& direction) {
  SqlTransaction transaction;
  const bool byServerId = RecordValue::hasId(product.idBackend);
  // A blank code is stored as no code, so the SKU index finds the products without one.
  if (!byServerId && product.sku.trimmed().isEmpty()) product.sku = QString(QLatin1String(""));
  const std::optional<ProductModel> stored = findProduct(product);
  if (stored && !booksStock(direction)) {
    product = *stored;
    transaction.commit();
    return Stored::Kept;
  }
  if (stored) {
    product.id = stored->id;
    // Found through its code: the product keeps the code it is stored under, which may
    // be the form's own form of the one the invoice writes.
    if (!byServerId) product.sku = stored->sku;
    product.categoryId = stored->categoryId;
    product.categoryIdBackEnd = stored->categoryIdBackEnd;
    product.description = stored->description;
    product.createdAt = stored->createdAt;
    if (!RecordValue::hasId(product.idBackend)) product.idBackend = stored->idBackend;
  } else {
    product.id.reset();
  }
  ProductModel::save(product);
  transaction.commit();
  return stored ? Stored::Updated : Stored::Inserted;
}

bool booksStock(const QString& direction) { return direction != QLatin1String("out"); }

ProductVariantModel giftVariant(qint64 productId, const QString& name, double salePrice) {
  SqlTransaction transaction;
  if (auto first = Sql::selectRecord<ProductVariantModel>(
          QStringLiteral("SELECT * FROM pos_product_variants WHERE product_id = ? ORDER BY id LIMIT 1"), {productId})) {
    transaction.commit();
    return *first;
  }
  ProductVariantModel variant;
  variant.name = name;
  variant.priceIn = 0;
  variant.price = salePrice;
  variant.productId = productId;
  ProductVariantModel::save(variant);
  transaction.commit();
  return variant;
}

}  // namespace ImportedGoods
