#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>
#include <optional>

#include "config/json.h"
#include "config/record_values.h"
#include "modules/pos/products/models/product_variant_model.h"

// One product of the catalogue (table pos_products). Lookups load no variants, no stock
// and no unit name: the callers fill what they show. Every local write stores synced 0;
// only `updateBackEndId` marks a product as accepted by the server.
class ProductModel {
 public:
  ProductModel() = default;
  ProductModel(QString name, QString sku) : name(std::move(name)), sku(std::move(sku)) {}

  bool isExpanded = false;  // not stored
  RecordValue::OptInt id;
  RecordValue::OptInt idBackend;
  QString name;
  RecordValue::OptText nameLong;
  QString sku;
  RecordValue::OptText description;
  RecordValue::OptText content;  // never set by the program: written as NULL
  RecordValue::OptInt stockQuantity;  // not stored
  RecordValue::OptInt alertQuantity;  // read only
  RecordValue::OptInt categoryId;
  RecordValue::OptInt categoryIdBackEnd;
  RecordValue::OptText unitName;  // not stored
  RecordValue::OptInt unitId;
  RecordValue::OptInt unitIdBackEnd;
  std::optional<double> priceIn;  // read only
  RecordValue::OptText createdAt;
  RecordValue::OptText updatedAt;
  RecordValue::OptInt synced;
  QList<ProductVariantModel> variants;  // not stored

  // Throws DatabaseError for a row without an SKU (every writer stores one).
  static ProductModel fromMap(const QVariantMap& row);
  QVariantMap toMap() const;
  Json toApiMap(const QList<ProductVariantModel>& variants) const;

  static std::optional<ProductModel> find(qint64 id);
  static std::optional<ProductModel> getByIdBackEnd(qint64 idBackend);
  // Exact match of the SKU as given (not trimmed, not folded); empty text runs no query.
  static std::optional<ProductModel> findBySku(const QString& sku);
  // The product a code stands for, as a scanner, a supplier's invoice or the shop keeper
  // writes it: the SKU equal to the code, else the SKU the product form would have made
  // of it (AppSettingHelper::createSku: the form stores "K80x45" as "K80X45", while a
  // supplier prints it with its small letters and dashes). At most two look-ups on the
  // SKU index; a code whose form is empty or the code itself asks once.
  static std::optional<ProductModel> findByCode(const QString& code);
  // Whether findByCode looks past the SKU equal to `code`: only when the product form
  // makes another, non-empty SKU of it. Where it does not, a miss of findBySku(code) is
  // already findByCode's answer.
  static bool codeHasOtherForm(const QString& code);

  // Every product matching the keyword rule, in the table's natural order; with a
  // `limit`, only the first that many (a type-ahead list needs no more).
  static QList<ProductModel> searchByKeyword(const QString& keyword, std::optional<int> limit = std::nullopt);
  // Page (from 1) of 20 products, newest first; an empty keyword lists every product.
  static QList<ProductModel> getPage(const QString& keyword, int page);
  static constexpr int kPageSize = 20;

  static bool existsBySku(const QString& sku, std::optional<qint64> excludeId = std::nullopt);
  static bool existsByName(const QString& name);

  // Inserts (no id) or updates (by id); fills `id` of a new product.
  static ProductModel& save(ProductModel& product);
  // Upsert of a product from the server or an import: matched by server id when it has
  // one, else by SKU; the matched row keeps its local id. Match and write run in one
  // transaction (joining the caller's), so no other connection stores the match between.
  static ProductModel& saveIntoBackend(ProductModel& product);
  static void updateBackEndId(qint64 id, const QVariant& idBackend, const QVariant& updatedAt);
  // An empty list runs no statement and gives 0.
  static int deleteMultipleByIds(const QList<qint64>& ids);
};

// True when the product has no variants or none of them has a stock of at least 1
// (a stock not filled in counts as 0).
bool isAllVariantsOutOfStock(const ProductModel& product);

// Products travel in the `data` of a NotifyBack (the product form hands back the saved one).
// Its members hold no pointer into the record itself, so a growing list moves records
// with their bytes: a keyword search over the catalogue lists thousands of them.
Q_DECLARE_TYPEINFO(ProductModel, Q_RELOCATABLE_TYPE);
Q_DECLARE_METATYPE(ProductModel)
