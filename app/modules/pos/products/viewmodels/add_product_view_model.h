#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

#include "config/async.h"
#include "config/view_model.h"
#include "modules/pos/categories/models/pos_category_model.h"
#include "modules/pos/categories/models/unit_model.h"
#include "modules/pos/products/models/product_model.h"

// The product form's view model: the SKU check while typing and the save of a product
// with its variants, the opening stock of new variants and, online, its upload.
//
// Flags: `isLoading()` (a save is running), `skuExists` (set by checkSkuRealtime) and
// `isSaved` (set while a save runs and after it succeeded; the form's save button then
// clears the form instead of saving). A failed save clears both busy and saved, so the
// next press saves again instead of wiping what the user typed.
class AddProductViewModel : public ViewModel {
  Q_OBJECT

 public:
  explicit AddProductViewModel(QObject* parent = nullptr) : ViewModel(parent) {}

  bool skuExists = false;
  bool isSaved = false;

  // The form's loads. The product comes with its variants (in `variants`) and is kept as
  // `loadedProduct`, so a save changes only what the form edits. A failing read is
  // logged and gives nothing (an empty form, empty choices).
  std::optional<ProductModel> loadedProduct;
  std::optional<ProductModel> loadProduct(qint64 id);
  QList<UnitModel> loadUnits();
  QList<PosCategoryModel> loadCategories();

  // The product a save writes: the loaded record (a new one without it) with the form's
  // SKU, name, description, unit and category; the server ids of unit and category come
  // from the chosen records (`units`, `categories`), or stay as loaded when the chosen
  // one is no longer in the list.
  ProductModel productFromForm(const QString& name, const QString& sku, const QString& description,
                               std::optional<qint64> unitId, std::optional<qint64> categoryId,
                               const QList<UnitModel>& units, const QList<PosCategoryModel>& categories) const;

  // A stored price as the amount fields write it ("150.000,00" with two decimals, the
  // whole part only with none), so that unformatNumber reads back the same amount.
  static QString priceText(double price);

  // Whether another product (not `excludeId`) has the trimmed SKU. Empty text gives
  // false. A failing lookup is logged and gives false.
  bool checkSkuRealtime(const QString& sku, std::optional<qint64> excludeId = std::nullopt);
  // Looks the name up and notifies; product names need not be unique, so nothing is kept.
  NotifyBack checkNameRealtime(const QString& name);

  // Saves the product, removes `removedVariantIds`, saves every row of `variantMaps`
  // (keys "id", "name", "priceIn", "priceOut", "alertQuantity", "stockQuantity") and
  // books the opening stock of new rows, all in one transaction; then, when `isOnline`,
  // uploads the product. Results: "sku_exits" (nothing written), "Không lưu được sản
  // phẩm", "save_error" (nothing written, the error in catchError), "save_success" or,
  // when the upload failed, "save_success_but_sys_error" (status true: the local save
  // stays). A successful result carries the saved ProductModel (with its variants) as data.
  NotifyFuture saveData(ProductModel product, const QList<QVariantMap>& variantMaps,
                        const QList<qint64>& removedVariantIds, bool isOnline);

  // Uploads one product with these variants and, when the server accepts it, stores the
  // server id and time it answered and marks the product as synced. Results: (true,
  // "save") with {"id", "updated_at"} of the answer as data; (false, "Định dạng ngày
  // tháng từ Server không hợp lệ") when a date does not parse; else the upload's failure.
  NotifyFuture apiGo(const ProductModel& product, const QList<ProductVariantModel>& variants);

 private:
  // The SKU check of a save: throws when the lookup fails.
  bool skuTaken(const QString& sku, std::optional<qint64> excludeId);
  NotifyBack failSave(const QString& message, const QString& detail = QString());
  // The local part of a save, in one transaction (joining the save's, which read the SKU
  // rule); throws on a database error.
  QList<ProductVariantModel> saveLocally(ProductModel& product, const QList<QVariantMap>& variantMaps,
                                         const QList<qint64>& removedVariantIds);
};
