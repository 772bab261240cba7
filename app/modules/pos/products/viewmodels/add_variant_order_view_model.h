#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "config/notify_back.h"
#include "config/view_model.h"
#include "modules/pos/products/models/product_model.h"

// The order-price screen's loads and save: one order price per variant of a product.
class AddVariantOrderViewModel : public ViewModel {
  Q_OBJECT

 public:
  explicit AddVariantOrderViewModel(QObject* parent = nullptr) : ViewModel(parent) {}

  // One variant as the screen shows it; prices already written as amount texts.
  struct Row {
    qint64 variantId = 0;
    std::optional<qint64> variantOrderId;
    QString name;
    QString priceIn;
    QString orderPrice;
  };

  std::optional<ProductModel> product;
  QList<Row> rows;

  // Reads the product, its variants and their order prices. False (and nothing kept)
  // when there is no such product or the read fails.
  bool load(qint64 productId);

  // Writes one order-price row per row, in order, each with the product's server id as
  // `id_backend`; `orderPrices` are the typed texts, one per row. Rows written before a
  // failure stay written. "Lưu thành công", or "Lỗi khi lưu: " with the error.
  NotifyBack save(const QList<QString>& orderPrices);
};
