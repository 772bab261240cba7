#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

#include "config/json.h"
#include "config/record_values.h"

// One variant of a product (table pos_product_variants). The variant, not the product,
// carries the purchase price, the sale price and the low-stock threshold; its stock
// level lives in the stock rows and is copied into `stockQuantity` only for display.
class ProductVariantModel {
 public:
  RecordValue::OptInt id;
  RecordValue::OptInt idBackend;
  RecordValue::OptText name;
  double priceIn = 0;
  double price = 0;
  RecordValue::OptInt stockQuantity;  // not stored
  RecordValue::OptInt alertQuantity;
  qint64 productId = 0;
  RecordValue::OptInt productIdBackend;
  RecordValue::OptText createdAt;  // not stored

  static ProductVariantModel fromMap(const QVariantMap& row);
  QVariantMap toMap() const;
  Json toApiMap() const;

  static std::optional<ProductVariantModel> find(qint64 id);
  static QList<ProductVariantModel> findByProductId(qint64 productId);
  // Inserts (no id) or updates (by id); fills `id` of a new variant.
  static ProductVariantModel& save(ProductVariantModel& variant);
  // A variant from an invoice import: one with a server id is matched by it and updated,
  // or inserted. Without one, the product's variant at a purchase price within 0.01 is
  // taken as it is stored (the record becomes that row: the shop's name, sale price,
  // alert quantity and server ids stay), else the record is inserted. Throws
  // std::invalid_argument before any query when the purchase price or the product id is
  // not positive. Match and write run in one transaction (joining the caller's).
  static ProductVariantModel& saveIntoBackend(ProductVariantModel& variant);
  // Deletes the variant only when it belongs to that product.
  static int deleteById(qint64 id, qint64 productId);
};
