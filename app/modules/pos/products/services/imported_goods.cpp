#include "modules/pos/products/services/imported_goods.h"

#include "config/record_values.h"
#include "config/sql.h"

namespace ImportedGoods {

ProductModel& storeProduct(ProductModel& product) {
  SqlTransaction transaction;
  std::optional<ProductModel> stored;
  if (RecordValue::hasId(product.idBackend)) {
    stored = ProductModel::getByIdBackEnd(*product.idBackend);
  } else if (!product.sku.trimmed().isEmpty()) {
    stored = ProductModel::findBySku(product.sku);
  } else {
    // A blank code is stored as no code, so the SKU index finds the products without one.
    product.sku = QString(QLatin1String(""));
    stored = Sql::selectRecord<ProductModel>(
        QStringLiteral("SELECT * FROM pos_products WHERE (sku IS NULL OR sku = '') AND name = ? ORDER BY id LIMIT 1"),
        {product.name});
  }
  if (stored) {
    product.id = stored->id;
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
  return product;
}

bool booksStock(const QString& direction) { return direction != QLatin1String("out"); }

}  // namespace ImportedGoods
