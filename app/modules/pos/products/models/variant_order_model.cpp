#include "modules/pos/products/models/variant_order_model.h"

#include "config/sql.h"

using namespace RecordValue;

namespace {
const QString kTable = QStringLiteral("pos_product_variant_orders");
}

VariantOrderModel VariantOrderModel::fromMap(const QVariantMap& row) {
  VariantOrderModel o;
  o.id = optInt(row.value(QStringLiteral("id")));
  o.idBackend = optInt(row.value(QStringLiteral("id_backend")));
  o.price = realOr(row.value(QStringLiteral("price")), 0.0);
  o.productId = intOr(row.value(QStringLiteral("product_id")), 0);
  o.productIdBackend = intOr(row.value(QStringLiteral("product_id_backend")), 0);
  o.variantId = intOr(row.value(QStringLiteral("variant_id")), 0);
  o.variantIdBackend = intOr(row.value(QStringLiteral("variant_id_backend")), 0);
  return o;
}

QVariantMap VariantOrderModel::toMap() const {
  return {
      {QStringLiteral("id"), var(id)},
      {QStringLiteral("id_backend"), var(idBackend)},
      {QStringLiteral("price"), price},
      {QStringLiteral("product_id"), QVariant::fromValue<qlonglong>(productId)},
      {QStringLiteral("product_id_backend"), var(productIdBackend)},
      {QStringLiteral("variant_id"), QVariant::fromValue<qlonglong>(variantId)},
      {QStringLiteral("variant_id_backend"), var(variantIdBackend)},
  };
}

Json VariantOrderModel::toApiMap() const {
  Json j = Json::object();
  j["id"] = json(idBackend);
  j["price"] = price;
  j["product_id"] = static_cast<long long>(productId);
  j["product_id_backend"] = json(productIdBackend);
  j["variant_id"] = static_cast<long long>(variantId);
  j["variant_id_backend"] = json(variantIdBackend);
  return j;
}

std::optional<VariantOrderModel> VariantOrderModel::findByProductAndVariant(qint64 productId, qint64 variantId) {
  return Sql::selectRecord<VariantOrderModel>(
      QStringLiteral("SELECT * FROM pos_product_variant_orders WHERE product_id = ? AND variant_id = ? LIMIT 1"),
      {productId, variantId});
}

VariantOrderModel& VariantOrderModel::save(VariantOrderModel& order) {
  // The update that finds the pair's row and the insert when there is none are one
  // unit: between them another connection could insert the pair, and the insert would
  // then break the table's uniqueness of product and variant.
  SqlTransaction transaction;
  QVariantMap values = order.toMap();
  // A record without an id would set the row's id to NULL, which the table refuses:
  // the update then leaves the row's id alone.
  if (!order.id) values.remove(QStringLiteral("id"));
  const int changed = Sql::update(kTable, values, QStringLiteral("product_id = ? AND variant_id = ?"),
                                  {order.productId, order.variantId});
  if (changed == 0) order.id = Sql::insert(kTable, order.toMap(), Sql::Conflict::None);
  transaction.commit();
  return order;
}
