#include "modules/pos/carts/models/cart_item_model.h"

#include <QSet>
#include <algorithm>

#include "config/app_setting_helper.h"
#include "config/format_helpers.h"
#include "config/search_indexes.h"
#include "config/sql.h"
#include "config/sql_in_list.h"
#include "modules/pos/carts/models/cart_sql.h"
#include "modules/pos/products/models/keyword_search_clause.h"

using namespace RecordValue;

namespace {
const QString kTable = QStringLiteral("pos_cart_items");
}  // namespace

CartItemModel::CartItemModel(const CartItemInit& init)
    : id(init.id),
      cartId(init.cartId),
      productId(init.productId),
      productIdBackEnd(init.productIdBackEnd),
      totalStrockQuantity(init.totalStrockQuantity),
      variantId(init.variantId),
      variantIdBackEnd(init.variantIdBackEnd),
      quickProductId(init.quickProductId),
      sku(init.sku),
      name(init.name),
      unitName(init.unitName),
      quantity(init.quantity),
      priceIn(init.priceIn),
      price(init.price),
      discount(init.discount),
      type(init.type) {
  updateTotal();
}

CartItemModel CartItemModel::fromMap(const QVariantMap& row) {
  CartItemModel line;
  const auto cartId = strictInt(row.value(QStringLiteral("cart_id")), "cart_id");
  if (!cartId) throw DatabaseError(QStringLiteral("Sale line row without cart_id"));
  const auto name = strictText(row.value(QStringLiteral("name")), "name");
  if (!name) throw DatabaseError(QStringLiteral("Sale line row without name"));
  line.cartId = *cartId;
  line.name = *name;
  line.id = strictInt(row.value(QStringLiteral("id")), "id");
  line.productId = strictInt(row.value(QStringLiteral("product_id")), "product_id");
  line.variantId = strictInt(row.value(QStringLiteral("variant_id")), "variant_id");
  line.quickProductId = strictInt(row.value(QStringLiteral("quick_product_id")), "quick_product_id");
  line.unitName = strictText(row.value(QStringLiteral("unit_name")), "unit_name");
  line.type = strictText(row.value(QStringLiteral("type")), "type");
  // Imports have stored numeric SKUs as numbers: any stored value reads as its text.
  line.sku = optText(row.value(QStringLiteral("sku")));
  line.quantity = storedInt(strictInt(row.value(QStringLiteral("quantity")), "quantity").value_or(1), "quantity");
  line.priceIn = toDouble(row.value(QStringLiteral("price_in")));
  line.price = toDouble(row.value(QStringLiteral("price")));
  line.discount = toDouble(row.value(QStringLiteral("discount")));
  line.updateTotal();
  return line;
}

QVariantMap CartItemModel::toMap() const {
  return {
      {QStringLiteral("id"), var(id)},
      {QStringLiteral("cart_id"), cartId},
      {QStringLiteral("cart_id_backend"), var(cartIdBackEnd)},
      {QStringLiteral("cart_total_final"), cartTotalFinal},
      {QStringLiteral("product_id"), var(productId)},
      {QStringLiteral("variant_id"), var(variantId)},
      {QStringLiteral("variant_id_backend"), var(variantIdBackEnd)},
      {QStringLiteral("product_id_backend"), var(productIdBackEnd)},
      {QStringLiteral("quick_product_id"), var(quickProductId)},
      {QStringLiteral("sku"), var(sku)},
      {QStringLiteral("name"), name},
      {QStringLiteral("unit_name"), var(unitName)},
      {QStringLiteral("search_slug"), AppSettingHelper::createSearchSlug(name)},
      {QStringLiteral("price_in"), var(priceIn)},
      {QStringLiteral("price"), var(price)},
      {QStringLiteral("discount"), discount},
      {QStringLiteral("quantity"), quantity},
      {QStringLiteral("total"), total},
      {QStringLiteral("total_cost"), totalCost},
      {QStringLiteral("type"), var(type)},
  };
}

Json CartItemModel::toApiMap() const {
  Json j = Json::object();
  j["id"] = json(cartIdBackEnd);
  j["product_id"] = json(productIdBackEnd);
  j["quick_product_id"] = json(quickProductId);
  j["name"] = json(name);
  j["unit_name"] = json(unitName);
  j["price_in"] = priceIn ? Json(*priceIn) : Json(nullptr);
  j["price"] = price ? Json(*price) : Json(nullptr);
  j["discount"] = discount;
  j["quantity"] = quantity;
  j["total"] = total;
  j["type"] = json(type);
  j["cart_total_final"] = JsonUtil::fromVariant(cartTotalFinal);
  return j;
}

InventoryLine CartItemModel::toInventoryLine() const {
  return InventoryLine{.id = id, .type = type.value_or(QString()), .productId = productId, .variantId = variantId,
                       .quantity = quantity};
}

QList<InventoryLine> CartItemModel::inventoryLines(const QList<CartItemModel>& lines) {
  QList<InventoryLine> result;
  result.reserve(lines.size());
  for (const CartItemModel& line : lines) result.append(line.toInventoryLine());
  return result;
}

double CartItemModel::_calculateTotal(std::optional<double> discount, std::optional<double> price, int quantity) {
  const double unit = price.value_or(0);
  const double off = discount.value_or(0);
  // A discount of 0 or below has no effect; one above the price gives a negative total.
  return off > 0 ? (unit - off) * quantity : unit * quantity;
}

void CartItemModel::updateTotal() {
  total = _calculateTotal(discount, price, quantity);
  totalCost = priceIn.value_or(0) * quantity;
}

QList<CartItemModel> CartItemModel::getByCartId(qint64 cartId) {
  return Sql::selectRecords<CartItemModel>(
      QStringLiteral("SELECT * FROM pos_cart_items WHERE cart_id = ? ORDER BY id"), {cartId});
}

QList<CartItemModel> CartItemModel::getByCartIds(const QList<qint64>& cartIds) {
  if (cartIds.isEmpty()) return {};
  // One id twice would bring its lines twice once the list is cut into statements.
  QList<qint64> ids = QSet<qint64>(cartIds.begin(), cartIds.end()).values();
  // Room for about three lines a sale up front: a month of a large shop is tens of
  // thousands of lines, and growing the list step by step moves every line many times.
  QList<CartItemModel> lines;
  lines.reserve(ids.size() * 3);
  Sql::forEachIdSlice(QStringLiteral("SELECT * FROM pos_cart_items WHERE cart_id IN (%1) ORDER BY id ASC"), ids,
                      [&lines](SqlQuery& query) {
                        Sql::RowReader rows(query);
                        while (rows.next()) lines.append(fromMap(rows.row()));
                      });
  if (ids.size() > Sql::kIdsPerStatement) {
    std::stable_sort(lines.begin(), lines.end(),
                     [](const CartItemModel& a, const CartItemModel& b) { return a.id.value_or(0) < b.id.value_or(0); });
  }
  return lines;
}

QList<CartItemModel> CartItemModel::searchByKeyword(const QString& keyword) {
  QString sql = QStringLiteral("SELECT * FROM pos_cart_items");
  QVariantList args;
  if (!keyword.isEmpty()) {
    const KeywordClause clause = lineKeywordClause(keyword);
    if (clause.isEmpty()) return {};
    sql += QStringLiteral(" WHERE ") + clause.where;
    args = clause.args;
  }
  sql += QStringLiteral(" ORDER BY id DESC LIMIT ?");
  args << kSearchLimit;
  return Sql::selectRecords<CartItemModel>(sql, args);
}

QList<CartItemModel> CartItemModel::getPage(const QString& keyword, int page) {
  const PageQuery query = pageQuery(keyword, page);
  return Sql::selectRecords<CartItemModel>(query.sql, query.args);
}

CartItemModel::PageQuery CartItemModel::pageQuery(const QString& keyword, int page) {
  QStringList conditions;
  QVariantList args;
  QString sql;
  const QString match = CartSql::lineSearchMatch(keyword);
  if (match.isEmpty()) {
    CartSql::addNameKeywordCondition(keyword, conditions, args);
    sql = QStringLiteral("SELECT * FROM pos_cart_items");
    if (!conditions.isEmpty()) sql += QStringLiteral(" WHERE ") + conditions.first();
    sql += QStringLiteral(" ORDER BY id DESC LIMIT ? OFFSET ?");
  } else {
    // The index gives the candidates newest first and the exact rule decides, so a rare
    // keyword reads its few lines instead of testing every line. The index drives the
    // join (CROSS JOIN keeps that order): a page stops after its last line.
    args << match;
    CartSql::addNameKeywordCondition(keyword, conditions, args, QStringLiteral("i."));
    sql = QStringLiteral("SELECT i.* FROM %1 CROSS JOIN pos_cart_items AS i ON i.id = %1.rowid "
                         "WHERE %1 MATCH ? AND %2 ORDER BY %1.rowid DESC LIMIT ? OFFSET ?")
              .arg(QLatin1String(SearchIndexes::kLineTable), conditions.first());
  }
  args << kPageSize << qint64(qMax(page - 1, 0)) * kPageSize;
  return {sql, args};
}

qint64 CartItemModel::save(qint64 cartId, bool copy, const CartItemModel& line) {
  QVariantMap values = line.toMap();
  values.insert(QStringLiteral("cart_id"), cartId);
  if (!line.id || copy) {
    values.remove(QStringLiteral("id"));
    return Sql::insert(kTable, values, Sql::Conflict::Replace);
  }
  Sql::update(kTable, values, QStringLiteral("id = ?"), {*line.id});
  return *line.id;
}

CartItemModel& CartItemModel::saveIntoBackend(CartItemModel& line) {
  // The line written again is the stored line of its sale with the same goods, unit,
  // price and quantity (a re-run finds its own lines). The name alone is not the line:
  // one invoice may carry the same goods twice at two prices, and each is a line of its
  // own that the sale's quantity counts.
  const QVariant matched =
      line.id ? Sql::scalar(QStringLiteral("SELECT id FROM pos_cart_items WHERE id = ? AND cart_id = ?"),
                            {*line.id, line.cartId})
              : Sql::scalar(QStringLiteral("SELECT id FROM pos_cart_items WHERE cart_id = ? AND name = ? AND sku IS ? "
                                           "AND unit_name IS ? AND price IS ? AND quantity = ? ORDER BY id LIMIT 1"),
                            {line.cartId, line.name, RecordValue::var(line.sku), RecordValue::var(line.unitName),
                             RecordValue::var(line.price), line.quantity});
  CartSql::updateMatchedOrInsert(kTable, line.toMap(), matched, line.id);
  return line;
}

int CartItemModel::deleteById(qint64 id) { return Sql::remove(kTable, QStringLiteral("id = ?"), {id}); }
