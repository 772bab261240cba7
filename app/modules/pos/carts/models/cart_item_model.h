#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

#include "config/json.h"
#include "config/record_values.h"
#include "modules/pos/stocks/services/inventory_service.h"

// The values a new sale line is made from: `cartId`, `name`, `quantity`, `sku`, `unitName`
// and `price`, then the optional ones. Build it with designated initialisers:
// `CartItemModel({.name = "Ốp lưng", .quantity = 1, .price = 50000, .productId = 3})`.
struct CartItemInit {
  qint64 cartId = 0;
  QString name{};
  int quantity = 1;
  RecordValue::OptText sku{};
  RecordValue::OptText unitName{};
  std::optional<double> price{};
  RecordValue::OptInt id{};
  double discount = 0;
  std::optional<double> priceIn{};
  RecordValue::OptInt productId{};
  RecordValue::OptInt productIdBackEnd{};
  RecordValue::OptInt quickProductId{};
  RecordValue::OptInt totalStrockQuantity{};
  RecordValue::OptText type{};
  RecordValue::OptInt variantId{};
  RecordValue::OptInt variantIdBackEnd{};
};

// One line of a sale (table pos_cart_items). `total` and `totalCost` are never read from a
// row: they are worked out from price, discount, purchase price and quantity whenever
// those change (`updateTotal`). The stock service owns the column `is_stock_deducted`, so
// no map of this record carries it and saving a line never resets it.
class CartItemModel {
 public:
  CartItemModel() = default;
  // Sets `total` and `totalCost` as `updateTotal` does.
  explicit CartItemModel(const CartItemInit& init);

  bool isExpanded = false;  // list-row flag, not stored
  RecordValue::OptInt id;
  qint64 cartId = 0;  // 0 while the line lives only in the sell screen's cart
  RecordValue::OptInt cartIdBackEnd;
  RecordValue::OptInt productId;
  RecordValue::OptInt productIdBackEnd;
  // Quantity cap: the variant's stock when the line was added, 1 for a quick line, empty
  // when the variant came without a stock figure. Not stored.
  RecordValue::OptInt totalStrockQuantity;
  RecordValue::OptInt variantId;
  RecordValue::OptInt variantIdBackEnd;
  RecordValue::OptInt quickProductId;  // identity of a quick line (goods not in the catalogue)
  RecordValue::OptText sku;
  QString name;
  RecordValue::OptText unitName;
  int quantity = 1;
  std::optional<double> priceIn;  // empty counts as 0
  std::optional<double> price;    // empty counts as 0
  double discount = 0;            // money off each unit
  double total = 0;
  QVariant cartTotalFinal;  // never set by the program
  double totalCost = 0;
  RecordValue::OptText type;       // "quick" for a quick line
  RecordValue::OptText createdAt;  // not read from the row; the sales ledger sets it
  // Identity of this line object inside the sell screen's cart: copies handed out and
  // back share it. 0 until the cart takes the line. Not stored.
  quint64 localUid = 0;

  bool isQuick() const { return type == QStringLiteral("quick"); }

  // Throws DatabaseError for a row without "cart_id" or "name", or with a value of the
  // wrong kind.
  static CartItemModel fromMap(const QVariantMap& row);
  QVariantMap toMap() const;
  Json toApiMap() const;
  // What the stock service needs of the line.
  InventoryLine toInventoryLine() const;
  static QList<InventoryLine> inventoryLines(const QList<CartItemModel>& lines);

  // The line total: (price - discount) x quantity when the discount is above 0, else
  // price x quantity; an empty price or discount counts as 0.
  static double _calculateTotal(std::optional<double> discount, std::optional<double> price, int quantity);
  // Recomputes `total` and `totalCost` (purchase price x quantity) and nothing else.
  void updateTotal();

  // The lines of one sale, in storage order.
  static QList<CartItemModel> getByCartId(qint64 cartId);
  // The lines of several sales by "id ASC", in one statement per 30,000 sale ids (SQLite
  // binds at most 32,766 values). An empty list runs no statement.
  static QList<CartItemModel> getByCartIds(const QList<qint64>& cartIds);
  // At most 100 lines, newest first, every word of the keyword in the SKU, name or folded
  // name. An empty keyword has no condition; a keyword of blanks only gives no lines.
  static QList<CartItemModel> searchByKeyword(const QString& keyword);
  // Page (from 1) of 100 lines, newest first; a keyword that is not blank must occur in
  // the name or, folded, in the folded name.
  static QList<CartItemModel> getPage(const QString& keyword, int page);
  // The statement of that page. Built on the thread of the shared connection (it asks
  // whether the line index is ready), so a worker can read the page with its own.
  struct PageQuery {
    QString sql;
    QVariantList args;
  };
  static PageQuery pageQuery(const QString& keyword, int page);
  static constexpr int kPageSize = 100;
  static constexpr int kSearchLimit = 100;

  // Writes the line into sale `cartId`: inserted when it has no id or for a copy, else
  // updated by id. Returns the row's id; the record itself is not changed.
  static qint64 save(qint64 cartId, bool copy, const CartItemModel& line);
  // A line of an import: matched by name and sale, else inserted (a conflict is ignored).
  static CartItemModel& saveIntoBackend(CartItemModel& line);
  static int deleteById(qint64 id);
};
