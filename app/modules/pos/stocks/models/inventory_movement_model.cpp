#include "modules/pos/stocks/models/inventory_movement_model.h"

#include <QSqlError>
#include <QSqlQuery>
#include <limits>

#include "config/database_reader.h"
#include "config/record_values.h"
#include "config/sql.h"
#include "modules/pos/products/models/keyword_search_clause.h"
#include "modules/pos/stocks/models/stock_row_reader.h"

using namespace StockRowReader;

namespace {

const QString kTable = QStringLiteral("pos_inventory_movements");
// How many of the newest stock rows a keyword page looks at before it searches them all.
constexpr int kRecentWindow = 3000;

// The stock figures from the one row of the totals statement (on the shared connection or on a
// worker's); no stock row at all reads as zeros.
template <typename Query>
QVariantMap totalStatsOf(Query& query) {
  if (query.next() && !query.value(0).isNull()) {
    return {
        {QStringLiteral("total_quantity"), query.value(0).toLongLong()},
        {QStringLiteral("total_value"), query.value(1).toDouble()},
        {QStringLiteral("low_stock_count"), query.value(2).toLongLong()},
    };
  }
  return {
      {QStringLiteral("total_quantity"), qint64(0)},
      {QStringLiteral("total_value"), 0.0},
      {QStringLiteral("low_stock_count"), qint64(0)},
  };
}

QList<InventoryMovementModel> alertRowsOf(SqlQuery& query) {
  // The list can be long: read the columns by position rather than through row maps.
  QList<InventoryMovementModel> list;
  while (query.next()) {
    InventoryMovementModel model;
    model.productId = query.value(0).toLongLong();
    model.variantId = query.value(2).toLongLong();
    // A variant's summed stock: a sum past the stock figure fails the list, never wraps.
    model.quantity = RecordValue::storedInt(RecordValue::storedWhole(query.value(5).toDouble(), "stock_qty"), "stock_qty");
    // A product or variant without a name must not hide the whole low-stock list.
    model.productName = RecordValue::textOr(query.value(1), QStringLiteral(""));
    model.variantName = RecordValue::textOr(query.value(3), QStringLiteral(""));
    model.name = model.productName + QLatin1Char(' ') + model.variantName;
    list.append(model);
  }
  return list;
}

}  // namespace

InventoryMovementModel InventoryMovementModel::fromMap(const QVariantMap& row) {
  InventoryMovementModel model;
  model.id = optionalId(row, QStringLiteral("id"));
  model.idBackend = optionalId(row, QStringLiteral("id_backend"));
  model.productId = requiredId(row, QStringLiteral("product_id"));
  model.productIdBackend = optionalId(row, QStringLiteral("product_id_backend"));
  model.variantId = optionalId(row, QStringLiteral("variant_id"));
  model.variantIdBackend = optionalId(row, QStringLiteral("variant_id_backend"));
  model.quantity = truncatedQuantity(row, QStringLiteral("quantity"));
  const QVariant productName = row.value(QStringLiteral("productName"));
  if (!productName.isNull()) model.productName = productName.toString();
  model.synced = optionalInt(row, QStringLiteral("synced")).value_or(0);
  return model;
}

QVariantMap InventoryMovementModel::toMap() const {
  return {
      {QStringLiteral("id"), RecordValue::var(id)},
      {QStringLiteral("id_backend"), RecordValue::var(idBackend)},
      {QStringLiteral("product_id"), productId},
      {QStringLiteral("product_id_backend"), RecordValue::var(productIdBackend)},
      {QStringLiteral("variant_id"), RecordValue::var(variantId)},
      {QStringLiteral("variant_id_backend"), RecordValue::var(variantIdBackend)},
      {QStringLiteral("quantity"), quantity},
  };
}

const InventoryMovementModel::Statements& InventoryMovementModel::statements() {
  static const Statements statements{
      .page = QStringLiteral("SELECT im.*, p.name AS productName FROM pos_inventory_movements im "
                             "LEFT JOIN pos_products p ON im.product_id = p.id"),
      .recentKeywordPage = QStringLiteral(
          "SELECT im.*, p.name AS productName FROM pos_inventory_movements im "
          "LEFT JOIN pos_products p ON im.product_id = p.id "
          "WHERE im.id > (SELECT max(id) FROM pos_inventory_movements) - ? AND %1 "
          "ORDER BY im.id DESC LIMIT ? OFFSET ?"),
      // Filtering on the alert quantity before grouping gives the same groups as filtering
      // after it (the alert quantity is part of the group) and skips variants without one.
      .alertList = QStringLiteral(
          "SELECT p.id AS product_id, p.name AS product_name, v.id AS variant_id, v.name AS variant_name, "
          "v.alert_quantity AS alert_quantity, COALESCE(SUM(m.quantity), 0) AS stock_qty "
          "FROM pos_product_variants v "
          "LEFT JOIN pos_inventory_movements m ON m.variant_id = v.id "
          "JOIN pos_products p ON p.id = v.product_id "
          "WHERE v.alert_quantity > 0 "
          "GROUP BY v.id, v.alert_quantity "
          "HAVING stock_qty <= v.alert_quantity"),
      // The same rows in variant order. Each variant's stock is summed on its own through
      // the stock index, so a page stops as soon as it is full instead of grouping the
      // whole stock table first.
      .alertPage = QStringLiteral(
          "SELECT v.product_id AS product_id, p.name AS product_name, v.id AS variant_id, "
          "v.name AS variant_name, v.alert_quantity AS alert_quantity, "
          "(SELECT COALESCE(SUM(m.quantity), 0) FROM pos_inventory_movements m WHERE m.variant_id = v.id) "
          "AS stock_qty "
          "FROM pos_product_variants v JOIN pos_products p ON p.id = v.product_id "
          "WHERE v.alert_quantity > 0 AND stock_qty <= v.alert_quantity "
          "ORDER BY v.id LIMIT ? OFFSET ?"),
      .totalStats = QStringLiteral(
          "SELECT SUM(m.quantity) AS total_qty, SUM(m.quantity * p.price_in) AS total_value, "
          "COUNT(CASE WHEN m.quantity <= p.alert_quantity THEN 1 END) AS alert_count "
          "FROM pos_inventory_movements m JOIN pos_product_variants p ON m.variant_id = p.id"),
  };
  return statements;
}

QList<InventoryMovementModel> InventoryMovementModel::getPage(int page, const QString& keyword,
                                                              const QString& sortQuantity) {
  QString order;
  if (sortQuantity == QLatin1String("desc")) {
    order = QStringLiteral("im.quantity DESC, im.id DESC");
  } else if (sortQuantity == QLatin1String("asc")) {
    order = QStringLiteral("im.quantity ASC, im.id DESC");
  } else {
    order = QStringLiteral("im.id DESC");
  }
  const QVariantList paging{kPageSize, qint64(qMax(page - 1, 0)) * kPageSize};
  const QString& select = statements().page;

  if (keyword.trimmed().isEmpty()) {
    return Sql::selectRecords<InventoryMovementModel>(QStringLiteral("%1 ORDER BY %2 LIMIT ? OFFSET ?").arg(select, order),
                                                      paging);
  }
  // The stock list searches its products with the product list's own keyword rule.
  if (order == QLatin1String("im.id DESC")) {
    // A keyword that many products share fills the page from the newest rows at once:
    // look at the newest rows first. Those rows are newer than every row outside them, so
    // a full page found there is the same page the whole table gives. The window is tested
    // with the plain rule row by row: the trigram index would first collect every product
    // of the catalogue that holds the word, however few of them the window has.
    const KeywordClause plain = keywordSearchClause(keyword, QStringLiteral("p."));
    if (plain.isEmpty()) return {};
    const QString recent = statements().recentKeywordPage.arg(plain.where);
    auto rows = Sql::selectRecords<InventoryMovementModel>(recent, QVariantList{kRecentWindow} + plain.args + paging);
    if (rows.size() == kPageSize) return rows;
  }
  const KeywordClause filter = productKeywordClause(keyword, QStringLiteral("p."));
  if (filter.isEmpty()) return {};
  // Rarer keywords: find the matching products once (narrowed by the trigram index), then
  // their stock rows, instead of testing the keyword again for every stock row.
  const QString matching = QStringLiteral(
                               "%1 WHERE im.product_id IN (SELECT p.id FROM pos_products p WHERE %2) "
                               "ORDER BY %3 LIMIT ? OFFSET ?")
                               .arg(select, filter.where, order);
  return Sql::selectRecords<InventoryMovementModel>(matching, filter.args + paging);
}

QList<InventoryMovementModel> InventoryMovementModel::getAlertStocks() {
  SqlQuery query = Sql::exec(statements().alertList);
  return alertRowsOf(query);
}

QList<InventoryMovementModel> InventoryMovementModel::getAlertStocksPage(int page) {
  SqlQuery query = Sql::exec(statements().alertPage, {kPageSize, qint64(qMax(page - 1, 0)) * kPageSize});
  return alertRowsOf(query);
}

QVariantMap InventoryMovementModel::getTotalStats() {
  SqlQuery query = Sql::exec(statements().totalStats);
  return totalStatsOf(query);
}

NotifyFuture InventoryMovementModel::loadTotalStats() {
  return DatabaseReader::run([](QSqlDatabase& db) -> QVariant {
    QSqlQuery query(db);
    if (!query.exec(statements().totalStats)) throw DatabaseError(query.lastError().text());
    return totalStatsOf(query);
  });
}

InventoryMovementModel InventoryMovementModel::saveIntoBackend(InventoryMovementModel row) {
  // The match and the write are one unit: another connection could store the same
  // server row in between, and the insert would give the variant a second stock row.
  SqlTransaction transaction;
  std::optional<QVariant> match;
  if (RecordValue::hasId(row.idBackend)) {
    match = Sql::scalar(QStringLiteral("SELECT id FROM pos_inventory_movements WHERE id_backend = ? LIMIT 1"),
                        {*row.idBackend});
    // A server row met for the first time is most often the one the shop booked here
    // before it had a server id (a stock entry): that row takes the server's id and
    // level instead of a second row beside it, which every sum would count twice.
    if (!match || match->isNull()) {
      match = Sql::scalar(QStringLiteral("SELECT id FROM pos_inventory_movements WHERE product_id = ? AND "
                                         "variant_id IS ? AND (id_backend IS NULL OR id_backend = 0) "
                                         "ORDER BY id LIMIT 1"),
                          {row.productId, RecordValue::var(row.variantId)});
    }
  } else if (row.id) {
    match = Sql::scalar(QStringLiteral("SELECT id FROM pos_inventory_movements WHERE id = ? LIMIT 1"), {*row.id});
  }
  if (match && !match->isNull()) {
    const qint64 id = match->toLongLong();
    QVariantMap values = row.toMap();
    values.remove(QStringLiteral("id"));
    Sql::update(kTable, values, QStringLiteral("id = ?"), {id});
    row.id = id;
  } else {
    row.id = Sql::insert(kTable, row.toMap(), Sql::Conflict::Ignore);
  }
  transaction.commit();
  return row;
}

void InventoryMovementModel::insertOrUpdate(const InventoryMovementModel& row, bool edit) {
  SqlTransaction transaction;
  const auto found = Sql::selectOne(
      QStringLiteral(
          "SELECT * FROM pos_inventory_movements WHERE product_id = ? AND variant_id = ? ORDER BY id LIMIT 1"),
      {row.productId, RecordValue::var(row.variantId)});
  if (found) {
    const InventoryMovementModel current = fromMap(*found);
    // Added in 64 bits: two levels inside the figure's range can sum past it, and a wrapped
    // level would be stored and reported as a success.
    const qint64 sum = qint64(current.quantity) + row.quantity;
    if (!edit && !RecordValue::fitsInt(sum))
      throw StockOutOfRange(QStringLiteral("%1: %2 + %3 = %4, ngoài khoảng %5 đến %6")
                                .arg(QString::fromUtf8(kStockOutOfRange))
                                .arg(current.quantity)
                                .arg(row.quantity)
                                .arg(sum)
                                .arg(std::numeric_limits<int>::min())
                                .arg(std::numeric_limits<int>::max())
                                .toStdString());
    const int quantity = edit ? row.quantity : int(sum);
    Sql::exec(QStringLiteral("UPDATE pos_inventory_movements SET quantity = ? WHERE id = ?"),
              {quantity, RecordValue::var(current.id)});
    // A count is the variant's whole level. Where the pair holds more rows (a restored
    // file, a peer's download), the sums would still add them: they are kept, with their
    // server ids, at 0.
    if (edit) {
      Sql::exec(QStringLiteral("UPDATE pos_inventory_movements SET quantity = 0 WHERE product_id = ? AND "
                               "variant_id = ? AND id != ? AND quantity != 0"),
                {row.productId, RecordValue::var(row.variantId), RecordValue::var(current.id)});
    }
  } else {
    Sql::insert(kTable, row.toMap(), Sql::Conflict::Replace);
  }
  transaction.commit();
}

QList<InventoryMovementModel> InventoryMovementModel::getListByProductId(qint64 productId) {
  return Sql::selectRecords<InventoryMovementModel>(
      QStringLiteral("SELECT * FROM pos_inventory_movements WHERE product_id = ? ORDER BY id"), {productId});
}

std::optional<InventoryMovementModel> InventoryMovementModel::findByVariantId(qint64 variantId) {
  return Sql::selectRecord<InventoryMovementModel>(
      QStringLiteral("SELECT * FROM pos_inventory_movements WHERE variant_id = ? ORDER BY id LIMIT 1"), {variantId});
}

std::optional<InventoryMovementModel> InventoryMovementModel::findByProductAndVariantId(qint64 productId,
                                                                                        qint64 variantId) {
  return Sql::selectRecord<InventoryMovementModel>(QStringLiteral("SELECT * FROM pos_inventory_movements WHERE "
                                                                  "product_id = ? AND variant_id = ? ORDER BY id DESC LIMIT 1"),
                                                   {productId, variantId});
}

int InventoryMovementModel::deleteByProductId(qint64 productId) {
  return Sql::remove(kTable, QStringLiteral("product_id = ?"), {productId});
}

int InventoryMovementModel::deleteMultipleByIds(const QList<qint64>& ids) {
  return Sql::removeByIds(kTable, ids);
}
