#include "modules/pos/products/viewmodels/add_product_view_model.h"

#include <QDebug>
#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <memory>
#include <stdexcept>

#include "config/format_helpers.h"
#include "config/record_values.h"
#include "config/settings_cache.h"
#include "config/sql.h"
#include "modules/pos/products/viewmodels/api_go_product_view_model.h"
#include "modules/pos/stocks/models/inventory_log_model.h"
#include "modules/pos/stocks/models/inventory_movement_model.h"

namespace {

// A whole number of a form map; absent (or not a number) gives nullopt.
std::optional<qint64> wholeOf(const QVariantMap& map, const char* key) {
  const QVariant value = map.value(QLatin1String(key));
  if (!value.isValid() || value.isNull()) return std::nullopt;
  bool ok = false;
  const qint64 number = value.toLongLong(&ok);
  if (!ok) return std::nullopt;
  return number;
}

int clampToInt(qint64 value) {
  return static_cast<int>(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// ISO-8601 date and time; the server writes a blank where ISO has "T".
bool isIsoDateTime(QString text) {
  text.replace(QLatin1Char(' '), QLatin1Char('T'));
  return !text.isEmpty() && parseDateTime(text).isValid();
}

// The server's id: a JSON whole number, or a text holding one.
std::optional<qint64> serverIdOf(const QVariant& value) {
  if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) return std::nullopt;
  try {
    return RecordValue::wholeNumber(value, "id");
  } catch (const std::invalid_argument&) {
    return std::nullopt;  // past 64 bits: no usable id, never a wrapped one
  }
}

}  // namespace

std::optional<ProductModel> AddProductViewModel::loadProduct(qint64 id) {
  try {
    std::optional<ProductModel> product = ProductModel::find(id);
    if (product) product->variants = ProductVariantModel::findByProductId(id);
    loadedProduct = product;
  } catch (const std::exception& e) {
    qWarning().noquote() << "❌ loadProduct error:" << QString::fromUtf8(e.what());
    loadedProduct.reset();
  }
  return loadedProduct;
}

QList<UnitModel> AddProductViewModel::loadUnits() {
  try {
    return UnitModel::getAll();
  } catch (const std::exception& e) {
    qWarning().noquote() << "❌ loadUnits error:" << QString::fromUtf8(e.what());
    return {};
  }
}

QList<PosCategoryModel> AddProductViewModel::loadCategories() {
  try {
    return PosCategoryModel::getAll();
  } catch (const std::exception& e) {
    qWarning().noquote() << "❌ loadCategories error:" << QString::fromUtf8(e.what());
    return {};
  }
}

ProductModel AddProductViewModel::productFromForm(const QString& name, const QString& sku, const QString& description,
                                                  std::optional<qint64> unitId, std::optional<qint64> categoryId,
                                                  const QList<UnitModel>& units,
                                                  const QList<PosCategoryModel>& categories) const {
  // Starting from the stored record keeps what the form does not show (created_at,
  // name_long, the server ids); only the edit time is new.
  ProductModel product = loadedProduct.value_or(ProductModel());
  product.variants.clear();
  product.updatedAt.reset();
  product.name = name;
  product.sku = sku;
  product.description = description;
  if (unitId != product.unitId) product.unitIdBackEnd.reset();
  product.unitId = unitId;
  for (const UnitModel& unit : units)
    if (unitId && unit.id == unitId) product.unitIdBackEnd = unit.idBackend;
  if (categoryId != product.categoryId) product.categoryIdBackEnd.reset();
  product.categoryId = categoryId;
  for (const PosCategoryModel& category : categories)
    if (categoryId && category.id == categoryId) product.categoryIdBackEnd = category.idBackend;
  return product;
}

QString AddProductViewModel::priceText(double price) {
  const int decimals = getDecimalSetting();
  return formatVietnameseNumber(decimals > 0 ? price : std::trunc(price), decimals);
}

bool AddProductViewModel::skuTaken(const QString& sku, std::optional<qint64> excludeId) {
  if (sku.isEmpty()) return false;
  return ProductModel::existsBySku(sku.trimmed(), excludeId);
}

bool AddProductViewModel::checkSkuRealtime(const QString& sku, std::optional<qint64> excludeId) {
  try {
    skuExists = skuTaken(sku, excludeId);
  } catch (const std::exception& e) {
    qWarning().noquote() << "❌ checkSkuRealtime error:" << QString::fromUtf8(e.what());
    skuExists = false;
  }
  safeNotify();
  return skuExists;
}

NotifyBack AddProductViewModel::checkNameRealtime(const QString& name) {
  NotifyBack result;
  try {
    result = NotifyBack::ok(QStringLiteral("success"), ProductModel::existsByName(name));
  } catch (const std::exception& e) {
    qWarning().noquote() << "❌ checkNameRealtime error:" << QString::fromUtf8(e.what());
    result = NotifyBack::fail(QStringLiteral("sys_error"), QString::fromUtf8(e.what()));
  }
  safeNotify();
  return result;
}

NotifyBack AddProductViewModel::failSave(const QString& message, const QString& detail) {
  // Clearing the saved flag keeps the form's save button a save button: with it set,
  // the next press would clear what the user typed.
  isSaved = false;
  return NotifyBack::fail(message, detail);
}

QList<ProductVariantModel> AddProductViewModel::saveLocally(ProductModel& product,
                                                            const QList<QVariantMap>& variantMaps,
                                                            const QList<qint64>& removedVariantIds) {
  // The product, its variants, their stock rows and history rows are one unit: a failing
  // step leaves nothing of this save behind.
  SqlTransaction transaction;
  ProductModel::save(product);
  if (!RecordValue::hasId(product.id)) return {};
  const qint64 productId = *product.id;

  for (qint64 id : removedVariantIds) ProductVariantModel::deleteById(id, productId);

  QList<ProductVariantModel> saved;
  for (const QVariantMap& map : variantMaps) {
    ProductVariantModel variant;
    // The form gives 0 for a row that is not stored yet: that row is inserted.
    const std::optional<qint64> id = wholeOf(map, "id");
    const bool isNew = !id || *id == 0;
    if (!isNew) variant.id = *id;
    const QVariant name = map.value(QStringLiteral("name"));
    if (name.isValid() && !name.isNull()) variant.name = name.toString();
    variant.priceIn = toDouble(map.value(QStringLiteral("priceIn")));
    variant.price = toDouble(map.value(QStringLiteral("priceOut")));
    variant.alertQuantity = wholeOf(map, "alertQuantity");
    variant.productId = productId;
    if (!isNew) {
      // The form carries no server ids, and the update writes every column: without
      // these the variant would lose its link to the server and be created anew there
      // at every upload.
      if (const auto stored = ProductVariantModel::find(*id); stored && stored->productId == productId) {
        variant.idBackend = stored->idBackend;
        variant.productIdBackend = stored->productIdBackend;
      }
    }
    ProductVariantModel::save(variant);

    const int stockQuantity = clampToInt(wholeOf(map, "stockQuantity").value_or(0));
    if (isNew && stockQuantity > 0 && variant.id) {
      InventoryMovementModel::insertOrUpdate(
          InventoryMovementModel{.productId = productId, .variantId = *variant.id, .quantity = stockQuantity}, false);
      InventoryLogModel::insert(InventoryLogModel{.productId = productId,
                                                  .variantId = *variant.id,
                                                  .quantity = stockQuantity,
                                                  .quantityOld = 0,
                                                  .quantityNew = stockQuantity,
                                                  .type = QStringLiteral("in")});
    }
    saved.append(variant);
  }
  transaction.commit();
  return saved;
}

NotifyFuture AddProductViewModel::saveData(ProductModel product, const QList<QVariantMap>& variantMaps,
                                           const QList<qint64>& removedVariantIds, bool isOnline) {
  isSaved = true;
  // Busy until every way out, the upload's answer included.
  auto busy = std::make_shared<BusyGuard>(this);
  try {
    // The SKU rule is read under the save's own write lock: checked before it, another
    // connection (a restore, an import) could store the same SKU in between. A refusal
    // leaves the transaction without commit, so nothing is written.
    SqlTransaction transaction;
    skuExists = skuTaken(product.sku, product.id);
    safeNotify();
    if (skuExists) return readyNotify(failSave(QStringLiteral("sku_exits")));

    const QList<ProductVariantModel> variants = saveLocally(product, variantMaps, removedVariantIds);
    if (!RecordValue::hasId(product.id)) return readyNotify(failSave(QStringLiteral("Không lưu được sản phẩm")));
    transaction.commit();
    product.variants = variants;
  } catch (const std::exception& e) {
    qWarning().noquote() << "❌ saveData product error:" << QString::fromUtf8(e.what());
    return readyNotify(failSave(QStringLiteral("save_error"), QString::fromUtf8(e.what())));
  }

  if (!isOnline) return readyNotify(NotifyBack::ok(QStringLiteral("save_success"), QVariant::fromValue(product)));
  return apiGo(product, product.variants).then(this, [this, busy, product](const NotifyBack& upload) mutable {
    isSaved = true;
    if (upload.status) {
      // Hand back the product as it now stands, so that a caller saving it again sends
      // the server's id instead of creating the product once more.
      const QVariantMap answer = upload.data.toMap();
      product.idBackend = answer.value(QStringLiteral("id")).toLongLong();
      product.updatedAt = answer.value(QStringLiteral("updated_at")).toString();
      product.synced = 1;
    }
    const QVariant data = QVariant::fromValue(product);
    busy.reset();
    if (!upload.status) return NotifyBack::ok(QStringLiteral("save_success_but_sys_error"), data);
    return NotifyBack::ok(QStringLiteral("save_success"), data);
  });
}

NotifyFuture AddProductViewModel::apiGo(const ProductModel& product, const QList<ProductVariantModel>& variants) {
  auto* api = new ApiGoProductViewModel(this);
  const qint64 productId = product.id.value_or(0);
  const RecordValue::OptText productUpdatedAt = product.updatedAt;
  return api->apiGoSave(product.toApiMap(variants))
      .then(this, [api, productId, productUpdatedAt](const NotifyBack& sent) {
        api->deleteLater();
        if (!sent.status) return NotifyBack::fail(sent.message, sent.catchError, sent.data);

        const QVariantMap answer = sent.data.toMap();
        const QVariant updatedAt = answer.value(QStringLiteral("updated_at"));
        QString dateError;
        if (!isIsoDateTime(updatedAt.toString()))
          dateError = QStringLiteral("updated_at of the answer: ") + updatedAt.toString();
        else if (productUpdatedAt && !isIsoDateTime(*productUpdatedAt))
          dateError = QStringLiteral("updated_at of the product: ") + *productUpdatedAt;
        if (!dateError.isEmpty()) {
          qDebug().noquote() << QStringLiteral("Lỗi Parse Date: ") + dateError;
          return NotifyBack::fail(QStringLiteral("Định dạng ngày tháng từ Server không hợp lệ"));
        }

        const std::optional<qint64> serverId = serverIdOf(answer.value(QStringLiteral("id")));
        if (!serverId) {
          qWarning().noquote() << "❌ apiGo product: the answer has no whole-number id";
          return NotifyBack::fail(QStringLiteral("error"));
        }
        try {
          ProductModel::updateBackEndId(productId, QVariant::fromValue<qlonglong>(*serverId), updatedAt);
        } catch (const std::exception& e) {
          qWarning().noquote() << "❌ apiGo product error:" << QString::fromUtf8(e.what());
          return NotifyBack::fail(QStringLiteral("error"), QString::fromUtf8(e.what()));
        }
        return NotifyBack::ok(QStringLiteral("save"),
                              QVariantMap{{QStringLiteral("id"), QVariant::fromValue<qlonglong>(*serverId)},
                                          {QStringLiteral("updated_at"), updatedAt}});
      });
}
