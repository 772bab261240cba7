#pragma once

#include <QString>
#include <QVariantMap>
#include <optional>

#include "config/json.h"
#include "config/record_values.h"

// The order price of one variant (table pos_product_variant_orders, one row per product
// and variant).
class VariantOrderModel {
 public:
  RecordValue::OptInt id;
  RecordValue::OptInt idBackend;
  double price = 0;
  qint64 productId = 0;
  RecordValue::OptInt productIdBackend;
  qint64 variantId = 0;
  RecordValue::OptInt variantIdBackend;

  static VariantOrderModel fromMap(const QVariantMap& row);
  QVariantMap toMap() const;
  Json toApiMap() const;

  static std::optional<VariantOrderModel> findByProductAndVariant(qint64 productId, qint64 variantId);
  // Updates the pair's row, or inserts one when the pair has none yet; fills `id` of an
  // inserted row. Both run in one transaction (joining the caller's).
  static VariantOrderModel& save(VariantOrderModel& order);
};
