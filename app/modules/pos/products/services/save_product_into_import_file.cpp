#include "modules/pos/products/services/save_product_into_import_file.h"

#include <QDebug>
#include <algorithm>
#include <QVariantMap>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "config/format_helpers.h"
#include "config/sql.h"
#include "modules/pos/categories/models/unit_model.h"
#include "modules/pos/products/models/product_model.h"
#include "modules/pos/products/models/product_variant_model.h"
#include "modules/pos/stocks/models/inventory_log_model.h"
#include "modules/pos/stocks/models/inventory_movement_model.h"

namespace {

QString requiredText(const QVariantMap& line, const char* key) {
  const QVariant value = line.value(QLatin1String(key));
  if (value.typeId() != QMetaType::QString)
    throw std::invalid_argument(QStringLiteral("Invalid purchase line: \"%1\" is not a text").arg(QLatin1String(key)).toStdString());
  return value.toString();
}

// Quantity: the value as text, trimmed, read as a whole number; else as a real cut toward
// zero; else 0.
int quantityOf(const QVariant& value) {
  const QString text = value.isNull() ? QString() : value.toString().trimmed();
  bool ok = false;
  const qint64 whole = text.toLongLong(&ok);
  if (ok) return static_cast<int>(std::clamp<qint64>(whole, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  const double real = text.toDouble(&ok);
  if (!ok || !std::isfinite(real)) return 0;
  return static_cast<int>(std::trunc(std::clamp<double>(real, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
}

qint64 serverIdOf(const QVariant& value) {
  if (!value.isValid() || value.isNull()) return 0;
  bool ok = false;
  const qint64 id = value.toLongLong(&ok);
  return ok ? id : 0;
}

void importLine(const QVariantMap& line, double vat, const QString& type) {
  qDebug().noquote() << "📦 import line:" << line;

  // One line is one unit of work: a failure below rolls back its unit, product and variant.
  SqlTransaction transaction;

  std::optional<UnitModel> unit;
  const QVariant unitValue = line.value(QStringLiteral("unitName"));
  if (unitValue.isValid() && !unitValue.isNull() && !unitValue.toString().trimmed().isEmpty()) {
    UnitModel newUnit(unitValue.toString(), unitValue.toString());
    unit = UnitModel::createOrUpdate(newUnit);
  }

  const QString sku = requiredText(line, "sku");
  const QString name = requiredText(line, "name");
  ProductModel product(name, sku);
  product.idBackend = serverIdOf(line.value(QStringLiteral("id")));
  const QVariant nameLong = line.value(QStringLiteral("name_long"));
  if (nameLong.isValid() && !nameLong.isNull()) product.nameLong = nameLong.toString();
  if (unit) {
    product.unitId = unit->id;
    product.unitIdBackEnd = unit->idBackend;
  }
  // The line knows nothing of the category, description or creation time of a product
  // that is stored already, nor (without its own id) of its server id: keep the stored
  // ones instead of wiping them.
  const std::optional<ProductModel> stored = RecordValue::hasId(product.idBackend)
                                                 ? ProductModel::getByIdBackEnd(*product.idBackend)
                                                 : ProductModel::findBySku(product.sku);
  if (stored) {
    product.categoryId = stored->categoryId;
    product.categoryIdBackEnd = stored->categoryIdBackEnd;
    product.description = stored->description;
    product.createdAt = stored->createdAt;
    if (!RecordValue::hasId(product.idBackend)) product.idBackend = stored->idBackend;
  }
  ProductModel::saveIntoBackend(product);
  if (!RecordValue::hasId(product.id)) {
    transaction.commit();
    return;
  }
  const qint64 productId = *product.id;

  const int quantity = quantityOf(line.value(QStringLiteral("quantity")));
  const double price = toDouble(line.value(QStringLiteral("price")));
  const double purchasePrice = price * (vat / 100 + 1);

  ProductVariantModel variant;
  variant.name = QStringLiteral("No 1");
  variant.priceIn = purchasePrice;
  variant.price = purchasePrice * 2;
  variant.productId = productId;
  ProductVariantModel::save(variant);
  if (!RecordValue::hasId(variant.id)) {
    transaction.commit();
    return;
  }
  const qint64 variantId = *variant.id;

  const auto current = InventoryMovementModel::findByProductAndVariantId(productId, variantId);
  const int oldQuantity = current ? current->quantity : 0;
  InventoryMovementModel::saveIntoBackend(
      InventoryMovementModel{.productId = productId, .variantId = variantId, .quantity = quantity});
  InventoryLogModel::insert(InventoryLogModel{.productId = productId,
                                              .variantId = variantId,
                                              .quantity = quantity,
                                              .quantityOld = oldQuantity,
                                              .quantityNew = oldQuantity + quantity,
                                              .type = type});
  transaction.commit();
}

}  // namespace

void saveProductIntoImportFile(const QVariantList& lines, const QVariant& vatPercent, const QString& type) {
  const double vat = toDouble(vatPercent);
  for (const QVariant& line : lines) importLine(line.toMap(), vat, type);
}
