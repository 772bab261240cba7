/*
 * Converts variant rows of pos_product_variants between the database map, the record and the
 * server's JSON, and reads, writes and deletes them through the Sql helpers. Local ids and server
 * ids sit side by side: toMap keeps both, while toApiMap sends the server id as "id".
 * saveIntoBackend is the import path; save is the plain write by local id.
 */
#include "modules/pos/products/models/product_variant_model.h"

#include <cmath>
#include <stdexcept>

#include "config/sql.h"

using namespace RecordValue;

namespace {
const QString kTable = QStringLiteral("pos_product_variants");

// A real number written with at least one decimal (0.0, 100000.0, 100000.005).
QString realText(double value) {
  // Whole numbers below 1e21 keep one decimal, so 100000 gives "100000.0". Anything else takes the
  // shortest round-trip form, so 100000.005 gives "100000.005" and infinity or NaN give Qt's own
  // text.
  if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e21)
    return QString::number(value, 'f', 1);
  return QString::number(value, 'g', QLocale::FloatingPointShortest);
}
}  // namespace

ProductVariantModel ProductVariantModel::fromMap(const QVariantMap& row) {
  ProductVariantModel v;
  v.id = optInt(row.value(QStringLiteral("id")));
  v.idBackend = optInt(row.value(QStringLiteral("id_backend")));
  v.alertQuantity = optInt(row.value(QStringLiteral("alert_quantity")));
  v.name = textOr(row.value(QStringLiteral("name")));
  // A missing or unreadable price reads as 0.0, and a missing product id reads as 0.
  v.priceIn = realOr(row.value(QStringLiteral("price_in")), 0.0);
  v.price = realOr(row.value(QStringLiteral("price")), 0.0);
  v.productId = intOr(row.value(QStringLiteral("product_id")), 0);
  v.productIdBackend = intOr(row.value(QStringLiteral("product_id_backend")), 0);
  return v;
}

QVariantMap ProductVariantModel::toMap() const {
  return {
      {QStringLiteral("id"), var(id)},
      {QStringLiteral("id_backend"), var(idBackend)},
      {QStringLiteral("name"), var(name)},
      {QStringLiteral("price_in"), priceIn},
      {QStringLiteral("price"), price},
      {QStringLiteral("alert_quantity"), var(alertQuantity)},
      {QStringLiteral("product_id"), QVariant::fromValue<qlonglong>(productId)},
      {QStringLiteral("product_id_backend"), var(productIdBackend)},
  };
}

Json ProductVariantModel::toApiMap() const {
  Json j = Json::object();
  // The server knows the variant only by its server id, so "id" carries idBackend, not the local
  // id.
  j["id"] = json(idBackend);
  j["name"] = json(name);
  j["price_in"] = priceIn;
  j["price"] = price;
  j["alert_quantity"] = json(alertQuantity);
  j["product_id"] = static_cast<long long>(productId);
  j["product_id_backend"] = json(productIdBackend);
  return j;
}

std::optional<ProductVariantModel> ProductVariantModel::find(qint64 id) {
  return Sql::selectRecord<ProductVariantModel>(QStringLiteral("SELECT * FROM pos_product_variants WHERE id = ? LIMIT 1"),
                                                {id});
}

QList<ProductVariantModel> ProductVariantModel::findByProductId(qint64 productId) {
  return Sql::selectRecords<ProductVariantModel>(
      QStringLiteral("SELECT * FROM pos_product_variants WHERE product_id = ? ORDER BY id"), {productId});
}

ProductVariantModel& ProductVariantModel::save(ProductVariantModel& variant) {
  Sql::saveById(kTable, variant.toMap(), variant.id);
  return variant;
}

ProductVariantModel& ProductVariantModel::saveIntoBackend(ProductVariantModel& variant) {
  if (variant.priceIn <= 0 || variant.productId <= 0) {
    throw std::invalid_argument((QStringLiteral("Dữ liệu không hợp lệ: priceIn=") + realText(variant.priceIn) +
                                 QStringLiteral(", productId=") + QString::number(variant.productId))
                                    .toStdString());
  }
  // The match and the write are one unit (see ProductModel::saveIntoBackend).
  SqlTransaction transaction;
  if (hasId(variant.idBackend)) {
    const auto match =
        Sql::selectOne(QStringLiteral("SELECT id FROM pos_product_variants WHERE id_backend = ?"), {*variant.idBackend});
    // The local id is dropped so the update cannot overwrite the matched row's key, and an insert
    // gets a fresh id.
    QVariantMap values = variant.toMap();
    values.remove(QStringLiteral("id"));
    if (match) {
      const qint64 id = match->value(QStringLiteral("id")).toLongLong();
      Sql::update(kTable, values, QStringLiteral("id = ?"), {id});
      variant.id = id;
    } else {
      // No local row has this server id yet, so the record is inserted with that server id.
      variant.id = Sql::insert(kTable, values, Sql::Conflict::None);
    }
  } else if (const auto stored = Sql::selectRecord<ProductVariantModel>(
                 QStringLiteral("SELECT * FROM pos_product_variants WHERE ABS(price_in - ?) < 0.01 AND product_id = ? "
                                "ORDER BY id LIMIT 1"),
                 {variant.priceIn, variant.productId})) {
    // The goods the shop keeps at this purchase price: its name, sale price, alert
    // quantity and server ids are the shop's own, which an invoice line knows nothing of.
    variant = *stored;
  } else {
    QVariantMap values = variant.toMap();
    values.remove(QStringLiteral("id"));
    variant.id = Sql::insert(kTable, values, Sql::Conflict::None);
  }
  transaction.commit();
  return variant;
}

// Returns the number of rows removed: 0 when the id belongs to another product or no longer
// exists.
int ProductVariantModel::deleteById(qint64 id, qint64 productId) {
  return Sql::remove(kTable, QStringLiteral("id = ? AND product_id = ?"), {id, productId});
}
