#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

// The optional filters of `InventoryLogModel::getPage`. A period given by both `fromDate` and `toDate`
// wins over `date`, which wins over `month`/`year`; the texts may be full date-times.
struct InventoryLogFilter {
  QString date{};
  std::optional<int> month{};
  std::optional<int> year{};
  QString type{};
  QString fromDate{};
  QString toDate{};
  std::optional<qint64> productId{};
  std::optional<qint64> variantId{};
};

// One row of `pos_inventory_logs`: one entry of the stock history, a change of `quantity`
// units with the level before and after it and its kind (`type`: "in", "out", ...).
//
// Build it with designated initialisers:
// `InventoryLogModel{.productId = 1, .variantId = 2, .quantity = 3, .type = "out"}`.
struct InventoryLogModel {
  bool isExpanded = false;  // display flag of a list row, never stored
  std::optional<qint64> id{};
  std::optional<qint64> idBackend{};
  qint64 productId = 0;
  qint64 variantId = 0;
  std::optional<qint64> productIdBackend{};
  std::optional<qint64> variantIdBackend{};
  int quantity = 0;
  std::optional<int> quantityOld{};
  std::optional<int> quantityNew{};
  QString type{};
  QString productName{};  // display only
  QString variantName{};  // display only
  std::optional<int> synced{};
  QString createdAt{};  // stored time form; null when unknown

  static constexpr int kPageSize = 20;

  using Filter = InventoryLogFilter;


  // Reads a table row; "product_id", "variant_id" and "type" must be present (throws
  // DatabaseError otherwise).
  static InventoryLogModel fromMap(const QVariantMap& row);
  // "id", "id_backend", "product_id", "product_id_backend", "variant_id",
  // "variant_id_backend", "quantity", "quantity_old", "quantity_new", "type", "synced" (0
  // when absent) and "created_at" (now, in the stored form, when absent).
  QVariantMap toMap() const;

  static void insert(const InventoryLogModel& row);
  // A page of 20 history rows, newest first. Never throws: any error gives an empty list.
  static QList<InventoryLogModel> getPage(int page, const Filter& filter = {});
};
