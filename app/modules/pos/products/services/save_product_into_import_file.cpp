#include "modules/pos/products/services/save_product_into_import_file.h"

#include <QDebug>
#include <algorithm>
#include <charconv>
#include <QVariantMap>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "config/format_helpers.h"
#include "config/record_values.h"
#include "config/sql.h"
#include "modules/pos/categories/models/unit_model.h"
#include "modules/pos/products/models/product_model.h"
#include "modules/pos/products/models/product_variant_model.h"
#include "modules/pos/products/services/imported_goods.h"
#include "modules/pos/stocks/models/inventory_log_model.h"
#include "modules/pos/stocks/models/inventory_movement_model.h"

namespace {

QString requiredText(const QVariantMap& line, const char* key) {
  const QVariant value = line.value(QLatin1String(key));
  if (value.typeId() != QMetaType::QString)
    throw std::invalid_argument(QStringLiteral("Invalid purchase line: \"%1\" is not a text").arg(QLatin1String(key)).toStdString());
  return value.toString();
}

// QString::toDouble gives up on "1e999" as on a text that is no number at all; such a
// text is a number past the range, which must refuse the line instead of counting as 0.
bool pastRange(const QVariant& value) {
  if (value.typeId() != QMetaType::QString) return false;
  const QByteArray text = value.toString().trimmed().toLatin1();
  if (text.contains("e-") || text.contains("E-")) return false;  // too small: 0 is right
  double ignored = 0;
  const auto [end, error] = std::from_chars(text.constData(), text.constData() + text.size(), ignored);
  return error == std::errc::result_out_of_range && end == text.constData() + text.size();
}

// A price or a rate: unreadable counts as 0; one that is not finite refuses the line.
double realOf(const QVariant& value, const char* what) {
  if (pastRange(value)) RecordValue::finiteReal(HUGE_VAL, what);
  return RecordValue::finiteReal(toDouble(value), what);
}

// Quantity: the value as text, trimmed, read as a whole number; else as a real cut toward
// zero; else 0. A number that is not finite or does not fit a quantity refuses the line.
int quantityOf(const QVariant& value) {
  const QString text = value.isNull() ? QString() : value.toString().trimmed();
  bool ok = false;
  double real = text.toLongLong(&ok);
  if (!ok) {
    real = text.toDouble(&ok);
    if (!ok && pastRange(text)) RecordValue::finiteReal(HUGE_VAL, "Invalid purchase line: quantity");
    if (!ok) return 0;
    real = std::trunc(RecordValue::finiteReal(real, "Invalid purchase line: quantity"));
  }
  if (real < std::numeric_limits<int>::min() || real > std::numeric_limits<int>::max())
    throw std::invalid_argument("Invalid purchase line: quantity " + text.toStdString() + " is out of range");
  return static_cast<int>(real);
}

// The line's server id; a number past 64 bits refuses the line.
qint64 serverIdOf(const QVariant& value) {
  return RecordValue::wholeNumber(value, "Invalid purchase line: id").value_or(0);
}

void importLine(const QVariantMap& line, double vat, const QString& type) {
  qDebug().noquote() << "📦 import line:" << line;

  // One line is one unit of work: a failure below rolls back its unit, product and variant.
  SqlTransaction transaction;

  const QString sku = requiredText(line, "sku");
  const QString name = requiredText(line, "name");
  ProductModel product(name, sku);
  product.idBackend = serverIdOf(line.value(QStringLiteral("id")));
  // The shop's own sale of goods the catalogue has leaves them as they are, their unit
  // included: no new variant, and no stock either (booksStock).
  if (!ImportedGoods::booksStock(type) && ImportedGoods::findProduct(product)) {
    transaction.commit();
    return;
  }

  std::optional<UnitModel> unit;
  const QVariant unitValue = line.value(QStringLiteral("unitName"));
  if (unitValue.isValid() && !unitValue.isNull() && !unitValue.toString().trimmed().isEmpty()) {
    UnitModel newUnit(unitValue.toString(), unitValue.toString());
    unit = UnitModel::createOrUpdate(newUnit);
  }
  const QVariant nameLong = line.value(QStringLiteral("name_long"));
  if (nameLong.isValid() && !nameLong.isNull()) product.nameLong = nameLong.toString();
  if (unit) {
    product.unitId = unit->id;
    product.unitIdBackEnd = unit->idBackend;
  }
  if (ImportedGoods::storeProduct(product, type) == ImportedGoods::Stored::Kept || !RecordValue::hasId(product.id)) {
    transaction.commit();
    return;
  }
  const qint64 productId = *product.id;

  const int quantity = quantityOf(line.value(QStringLiteral("quantity")));
  const double price = realOf(line.value(QStringLiteral("price")), "Invalid purchase line: price");
  // A finite price near the top of the range can still overflow once the VAT or the
  // doubling is applied: every computed amount is checked before anything is stored.
  const double purchasePrice = RecordValue::finiteReal(price * (vat / 100 + 1), "Invalid purchase line: price with VAT");
  const double salePrice = RecordValue::finiteReal(purchasePrice * 2, "Invalid purchase line: sale price");

  ProductVariantModel variant;
  if (line.value(QStringLiteral("gift")).toBool()) {
    // Goods given free land on the variant the shop keeps, else on one bought at 0.
    variant = ImportedGoods::giftVariant(productId, QStringLiteral("No 1"), salePrice);
  } else {
    variant.name = QStringLiteral("No 1");
    variant.priceIn = purchasePrice;
    variant.price = salePrice;
    variant.productId = productId;
    ProductVariantModel::save(variant);
  }
  if (!RecordValue::hasId(variant.id)) {
    transaction.commit();
    return;
  }
  const qint64 variantId = *variant.id;

  if (ImportedGoods::booksStock(type)) {
    // The quantity goes onto the variant's stock row (its first), as every stock-in does.
    const auto current = InventoryMovementModel::findByVariantId(variantId);
    const int oldQuantity = current ? current->quantity : 0;
    InventoryMovementModel::insertOrUpdate(
        InventoryMovementModel{.productId = productId, .variantId = variantId, .quantity = quantity});
    InventoryLogModel::insert(InventoryLogModel{.productId = productId,
                                                .variantId = variantId,
                                                .quantity = quantity,
                                                .quantityOld = oldQuantity,
                                                .quantityNew = RecordValue::intFigure(qint64(oldQuantity) + quantity,
                                                                                      "Invalid purchase line: new stock"),
                                                .type = type});
  }
  transaction.commit();
}

}  // namespace

void saveProductIntoImportFile(const QVariantList& lines, const QVariant& vatPercent, const QString& type) {
  const double vat = realOf(vatPercent, "Invalid purchase line: VAT");
  for (const QVariant& line : lines) importLine(line.toMap(), vat, type);
}
