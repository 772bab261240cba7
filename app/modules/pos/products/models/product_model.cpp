/*
 * Maps pos_products rows to ProductModel and back, and runs the product lookups and writes. Reads
 * select the kSelect columns and build each model through fromMap. Writes take their values from
 * toMap, which always stores synced 0 and derives search_slug from the name; in this code only
 * updateBackEndId sets synced to 1. Keyword queries take their WHERE text and bound arguments from
 * productKeywordClause. saveIntoBackend runs its lookup and write in one transaction.
 */
#include "modules/pos/products/models/product_model.h"

#include <QDateTime>

#include "config/app_setting_helper.h"
#include "config/format_helpers.h"
#include "config/sql.h"
#include "modules/pos/products/models/keyword_search_clause.h"

using namespace RecordValue;

namespace {
const QString kTable = QStringLiteral("pos_products");
// The columns that fromMap reads: a search over the whole catalogue materialises only
// these for every match.
const QString kSelect = QStringLiteral(
    "SELECT id, id_backend, name, name_long, sku, description, alert_quantity, category_id, category_id_backend, "
    "unit_id, unit_id_backend, price_in, created_at, updated_at, synced FROM pos_products");

QString nowIso() { return QDateTime::currentDateTime().toString(Qt::ISODateWithMs); }
}  // namespace

ProductModel ProductModel::fromMap(const QVariantMap& row) {
  const QVariant sku = row.value(QStringLiteral("sku"));
  // isValid catches a result without an sku column, and isNull catches a NULL value; either one
  // throws.
  if (!sku.isValid() || sku.isNull()) throw DatabaseError(QStringLiteral("Product row without sku"));
  ProductModel p(textOr(row.value(QStringLiteral("name"))), sku.toString());
  p.id = optInt(row.value(QStringLiteral("id")));
  p.idBackend = optInt(row.value(QStringLiteral("id_backend")));
  p.nameLong = textOr(row.value(QStringLiteral("name_long")));
  p.description = optText(row.value(QStringLiteral("description")));
  p.alertQuantity = optInt(row.value(QStringLiteral("alert_quantity")));
  // A NULL category or unit id becomes 0 rather than staying unset.
  p.categoryId = intOr(row.value(QStringLiteral("category_id")), 0);
  p.categoryIdBackEnd = intOr(row.value(QStringLiteral("category_id_backend")), 0);
  p.unitId = intOr(row.value(QStringLiteral("unit_id")), 0);
  p.unitIdBackEnd = intOr(row.value(QStringLiteral("unit_id_backend")), 0);
  p.createdAt = optText(row.value(QStringLiteral("created_at")));
  // Missing timestamps are filled with the current time, so a model read back always carries both.
  if (!p.createdAt) p.createdAt = nowIso();
  p.updatedAt = optText(row.value(QStringLiteral("updated_at")));
  if (!p.updatedAt) p.updatedAt = nowIso();
  p.synced = intOr(row.value(QStringLiteral("synced")), 0);
  p.priceIn = realOr(row.value(QStringLiteral("price_in")), 0.0);
  return p;
}

QVariantMap ProductModel::toMap() const {
  return {
      {QStringLiteral("id"), var(id)},
      {QStringLiteral("id_backend"), var(idBackend)},
      {QStringLiteral("sku"), sku},
      {QStringLiteral("name"), name},
      {QStringLiteral("name_long"), var(nameLong)},
      {QStringLiteral("search_slug"), AppSettingHelper::createSearchSlug(name)},
      {QStringLiteral("description"), var(description)},
      {QStringLiteral("content"), var(content)},
      {QStringLiteral("category_id"), var(categoryId)},
      {QStringLiteral("category_id_backend"), var(categoryIdBackEnd)},
      {QStringLiteral("unit_id"), var(unitId)},
      {QStringLiteral("unit_id_backend"), var(unitIdBackEnd)},
      {QStringLiteral("synced"), 0},
      {QStringLiteral("created_at"), createdAt.value_or(formatNow())},
      {QStringLiteral("updated_at"), updatedAt.value_or(formatNow())},
  };
}

Json ProductModel::toApiMap(const QList<ProductVariantModel>& variantList) const {
  Json j = Json::object();
  // The server receives its own id under "id"; the local id is not sent.
  j["id"] = json(idBackend);
  j["name"] = json(name);
  j["name_long"] = json(nameLong);
  j["sku"] = json(sku);
  j["description"] = json(description);
  j["content"] = json(content);
  j["category_id_backend"] = json(categoryIdBackEnd);
  j["unit_id_backend"] = json(unitIdBackEnd);
  j["created_at"] = json(createdAt);
  j["updated_at"] = json(updatedAt);
  Json list = Json::array();
  for (const auto& v : variantList) list.push_back(v.toApiMap());
  j["variants"] = std::move(list);
  return j;
}

std::optional<ProductModel> ProductModel::find(qint64 id) {
  return Sql::selectRecord<ProductModel>(kSelect + QStringLiteral(" WHERE id = ? LIMIT 1"), {id});
}

std::optional<ProductModel> ProductModel::getByIdBackEnd(qint64 idBackend) {
  return Sql::selectRecord<ProductModel>(kSelect + QStringLiteral(" WHERE id_backend = ? LIMIT 1"), {idBackend});
}

std::optional<ProductModel> ProductModel::findBySku(const QString& sku) {
  if (sku.isEmpty()) return std::nullopt;
  // A plain equality on the column, so that an index on sku serves it.
  return Sql::selectRecord<ProductModel>(kSelect + QStringLiteral(" WHERE sku = ? LIMIT 1"), {sku});
}

std::optional<ProductModel> ProductModel::findByCode(const QString& code) {
  // An exact hit returns at once, and otherwise only a different, non-empty formed SKU costs a
  // second query.
  if (auto exact = findBySku(code)) return exact;
  if (!codeHasOtherForm(code)) return std::nullopt;
  return findBySku(AppSettingHelper::createSku(code));
}

bool ProductModel::codeHasOtherForm(const QString& code) {
  const QString formed = AppSettingHelper::createSku(code);
  // An empty form, or one equal to the code, would repeat a query that cannot succeed or match
  // everything, so it gives false.
  return !formed.isEmpty() && formed != code;
}

QList<ProductModel> ProductModel::searchByKeyword(const QString& keyword, std::optional<int> limit) {
  const KeywordClause clause = productKeywordClause(keyword);
  // A keyword that yields no tokens, such as an empty one or one of blanks only, returns nothing
  // instead of the whole catalogue.
  if (clause.isEmpty()) return {};
  QString sql = kSelect + QStringLiteral(" WHERE ") + clause.where;
  QVariantList args = clause.args;
  if (limit) {
    sql += QStringLiteral(" LIMIT ?");
    // A negative limit is clamped to 0, which returns no rows.
    args << qMax(0, *limit);
  }
  return Sql::selectRecords<ProductModel>(sql, args);
}

QList<ProductModel> ProductModel::getPage(const QString& keyword, int page) {
  QString sql = kSelect;
  QVariantList args;
  if (!keyword.isEmpty()) {
    const KeywordClause clause = productKeywordClause(keyword);
    // A keyword of only blanks or control characters passes the emptiness test above but yields no
    // tokens, so it returns no products rather than every one.
    if (clause.isEmpty()) return {};
    sql += QStringLiteral(" WHERE ") + clause.where;
    args = clause.args;
  }
  sql += QStringLiteral(" ORDER BY id DESC LIMIT ? OFFSET ?");
  // Page 3 gives OFFSET 40 with LIMIT 20, and page 0 or below is treated as page 1.
  args << kPageSize << qMax(0, page - 1) * kPageSize;
  return Sql::selectRecords<ProductModel>(sql, args);
}

bool ProductModel::existsBySku(const QString& sku, std::optional<qint64> excludeId) {
  if (sku.isEmpty()) return false;
  QString sql = QStringLiteral("SELECT 1 FROM pos_products WHERE sku = ?");
  QVariantList args{sku};
  if (excludeId) {
    // excludeId lets an edited product keep its own SKU without counting as a duplicate.
    sql += QStringLiteral(" AND id != ?");
    args << *excludeId;
  }
  return Sql::selectOne(sql + QStringLiteral(" LIMIT 1"), args).has_value();
}

bool ProductModel::existsByName(const QString& name) {
  if (name.isEmpty()) return false;
  return Sql::selectOne(QStringLiteral("SELECT 1 FROM pos_products WHERE name = ? LIMIT 1"), {name}).has_value();
}

ProductModel& ProductModel::save(ProductModel& product) {
  Sql::saveById(kTable, product.toMap(), product.id);
  return product;
}

ProductModel& ProductModel::saveIntoBackend(ProductModel& product) {
  // The match and the write are one unit: looked up outside the write lock, another
  // connection could store the same server id or SKU in between and the insert would
  // make a second product of it.
  SqlTransaction transaction;
  const auto match =
      hasId(product.idBackend)
          ? Sql::selectOne(QStringLiteral("SELECT id FROM pos_products WHERE id_backend = ?"), {*product.idBackend})
          : Sql::selectOne(QStringLiteral("SELECT id FROM pos_products WHERE sku = ?"), {product.sku});
  QVariantMap values = product.toMap();
  if (match) {
    const qint64 id = match->value(QStringLiteral("id")).toLongLong();
    // The id is dropped from the values so the matched row keeps its local id, which the WHERE
    // clause targets.
    values.remove(QStringLiteral("id"));
    Sql::update(kTable, values, QStringLiteral("id = ?"), {id});
    product.id = id;
  } else {
    // Without a local id the column is left out for the table to assign one, and a local id that
    // is present goes into the insert.
    if (!product.id) values.remove(QStringLiteral("id"));
    product.id = Sql::insert(kTable, values, Sql::Conflict::Replace);
  }
  transaction.commit();
  return product;
}

void ProductModel::updateBackEndId(qint64 id, const QVariant& idBackend, const QVariant& updatedAt) {
  // This is the only write in this code that sets synced to 1, and it also stores the server's id
  // and update time.
  Sql::update(kTable,
              {{QStringLiteral("id_backend"), idBackend},
               {QStringLiteral("synced"), 1},
               {QStringLiteral("updated_at"), updatedAt}},
              QStringLiteral("id = ?"), {id});
}

int ProductModel::deleteMultipleByIds(const QList<qint64>& ids) {
  return Sql::removeByIds(kTable, ids);
}

bool isAllVariantsOutOfStock(const ProductModel& product) {
  // A product without variants counts as out of stock.
  if (product.variants.isEmpty()) return true;
  for (const auto& v : product.variants)
    if (v.stockQuantity.value_or(0) >= 1) return false;
  return true;
}
