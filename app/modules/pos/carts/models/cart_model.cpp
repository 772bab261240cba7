/*
 * Reads and writes the sales of the pos_carts table as CartModel records. fromMap turns a query
 * row into a record and throws when quantity or user_id is missing, while toMap and toApiMap build
 * the column map and the server JSON back from it. getPage and getStats build their WHERE clause
 * through whereOf, so a page and its sums filter alike except for the keyword. save and
 * saveIntoBackend write whole rows from toMap, and the update helpers below change one column plus
 * the time.
 */
#include "modules/pos/carts/models/cart_model.h"

#include <QDateTime>
#include <QDebug>
#include <QStringList>

#include "config/database_reader.h"
#include "config/format_helpers.h"
#include "config/sql.h"
#include "modules/pos/carts/models/cart_ledger.h"
#include "modules/pos/carts/models/cart_sql.h"

using namespace RecordValue;

namespace {
// The table name for the writes; the SELECT statements spell pos_carts out in their own text.
const QString kTable = QStringLiteral("pos_carts");

// "quantity" is a REAL column holding a whole number: any number is truncated, anything
// else (missing, text, a number past 64 bits) fails the row.
qint64 requiredQuantity(const QVariant& value) {
  // A key missing from the row gives an invalid QVariant, which counts as null here, so an absent
  // column and a NULL column fail alike.
  if (value.isNull()) throw DatabaseError(QStringLiteral("Sale row without quantity"));
  switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
      return storedWhole(value.toDouble(), "quantity");
    default:
      // When strictInt gives no value, control leaves the switch and reaches the throw below, so
      // every path either returns a whole number or throws.
      if (const auto whole = strictInt(value, "quantity")) return *whole;
  }
  throw DatabaseError(QStringLiteral("Sale row without quantity"));
}

// The "where" of the list and the sums; `forStats` reads "all" as every status and
// leaves out the keyword.
QString whereOf(const CartFilter& filter, bool forStats, QVariantList& args) {
  QStringList conditions;
  // Only the sums read "all" as no filter: for a page, status "all" still adds status = ? with the
  // text "all" bound to it.
  const bool everyStatus = filter.status.isEmpty() || (forStats && filter.status == QStringLiteral("all"));
  if (!everyStatus) {
    conditions << QStringLiteral("status = ?");
    args << filter.status;
  }
  // A guest id of 0 or below adds no condition, the same as no guest id.
  if (filter.guestId && *filter.guestId > 0) {
    conditions << QStringLiteral("guest_id = ?");
    args << *filter.guestId;
  }
  // Only pages search by keyword, so the sums shown beside a searched list cover the whole filter
  // without the keyword.
  if (!forStats) CartSql::addNameKeywordCondition(filter.keyword, conditions, args);
  // The period condition is appended after the others, and its arguments after theirs, so the
  // order of the ? marks matches the order of args.
  addPeriodCondition(filter.period, conditions, args);
  // An empty string when nothing filters, so callers can append " ORDER BY" or nothing directly.
  return conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
}

// The local time as ISO 8601 with "T" and milliseconds: the form of the note and
// shipping changes.
QString isoNow() { return QDateTime::currentDateTime().toString(Qt::ISODateWithMs); }

// True only when at least one row changed: a missing id gives 0 rows and false without an error
// text. synced is reset to 0 with the new value.
bool updateWithTime(qint64 id, const char* column, const QString& value, QString* error) {
  try {
    return Sql::update(kTable,
                       {{QLatin1String(column), value}, {QStringLiteral("updated_at"), isoNow()}, {QStringLiteral("synced"), 0}},
                       QStringLiteral("id = ?"), {id}) > 0;
  } catch (const std::exception& e) {
    // The column name is part of the log line, so the two callers can be told apart.
    qWarning().noquote() << QStringLiteral("❌ CartModel update of %1 failed:").arg(QLatin1String(column)) << e.what();
    if (error) *error = QString::fromUtf8(e.what());
    return false;
  }
}
}  // namespace

// The arguments come in the order finalTotal, total, totalCost, vatAmount, vatPercent, which
// differs from the field order; a call must follow the parameter list.
CartModel::CartModel(OptText name, OptInt guestId, qint64 quantity, OptText status, qint64 userId, double finalTotal,
                     double total, double totalCost, double vatAmount, double vatPercent, OptText type, OptText createdAt)
    : name(std::move(name)),
      quantity(quantity),
      total(total),
      totalCost(totalCost),
      vatPercent(vatPercent),
      vatAmount(vatAmount),
      finalTotal(finalTotal),
      userId(userId),
      guestId(guestId),
      status(std::move(status)),
      type(std::move(type)),
      createdAt(std::move(createdAt)) {}

// quantity and user_id are read first, so a row lacking either throws before any other column is
// parsed.
CartModel CartModel::fromMap(const QVariantMap& row) {
  CartModel cart;
  cart.quantity = requiredQuantity(row.value(QStringLiteral("quantity")));
  const auto userId = strictInt(row.value(QStringLiteral("user_id")), "user_id");
  if (!userId) throw DatabaseError(QStringLiteral("Sale row without user_id"));
  cart.userId = *userId;
  cart.id = strictInt(row.value(QStringLiteral("id")), "id");
  cart.idBackEnd = strictInt(row.value(QStringLiteral("id_backend")), "id_backend");
  cart.guestId = strictInt(row.value(QStringLiteral("guest_id")), "guest_id");
  cart.guestIdBackEnd = strictInt(row.value(QStringLiteral("guest_id_backend")), "guest_id_backend");
  cart.synced = strictInt(row.value(QStringLiteral("synced")), "synced");
  cart.name = strictText(row.value(QStringLiteral("name")), "name");
  cart.guestName = strictText(row.value(QStringLiteral("guest_name")), "guest_name");
  cart.paymentMethod = strictText(row.value(QStringLiteral("payment_method")), "payment_method");
  cart.status = strictText(row.value(QStringLiteral("status")), "status");
  cart.shippingStatus = strictText(row.value(QStringLiteral("shipping_status")), "shipping_status");
  cart.note = strictText(row.value(QStringLiteral("note")), "note");
  cart.type = strictText(row.value(QStringLiteral("type")), "type");
  cart.createdAt = strictText(row.value(QStringLiteral("created_at")), "created_at");
  cart.updatedAt = strictText(row.value(QStringLiteral("updated_at")), "updated_at");
  cart.total = toDouble(row.value(QStringLiteral("total")));
  cart.totalCost = toDouble(row.value(QStringLiteral("total_cost")));
  cart.vatPercent = toDouble(row.value(QStringLiteral("vat_percent")));
  cart.vatAmount = toDouble(row.value(QStringLiteral("vat_amount")));
  cart.finalTotal = toDouble(row.value(QStringLiteral("final_total")));
  return cart;
}

// synced is always written as 0, and a record without times gets the current time from formatNow
// for created_at and updated_at at each call.
QVariantMap CartModel::toMap() const {
  return {
      {QStringLiteral("id"), var(id)},
      {QStringLiteral("id_backend"), var(idBackEnd)},
      {QStringLiteral("name"), var(name)},
      {QStringLiteral("quantity"), quantity},
      {QStringLiteral("total"), total},
      {QStringLiteral("total_cost"), totalCost},
      {QStringLiteral("vat_percent"), vatPercent},
      {QStringLiteral("vat_amount"), vatAmount},
      {QStringLiteral("final_total"), finalTotal},
      {QStringLiteral("user_id"), userId},
      {QStringLiteral("guest_id"), var(guestId)},
      {QStringLiteral("guest_id_backend"), var(guestIdBackEnd)},
      {QStringLiteral("guest_name"), var(guestName)},
      {QStringLiteral("payment_method"), var(paymentMethod)},
      {QStringLiteral("status"), var(status)},
      {QStringLiteral("shipping_status"), var(shippingStatus)},
      {QStringLiteral("note"), var(note)},
      {QStringLiteral("type"), var(type)},
      {QStringLiteral("synced"), 0},
      {QStringLiteral("created_at"), createdAt.value_or(formatNow())},
      {QStringLiteral("updated_at"), updatedAt.value_or(formatNow())},
  };
}

// "id" carries the server id, 0 for a sale the server has no id for; the local id is not part of
// the JSON.
Json CartModel::toApiMap() const {
  Json j = Json::object();
  j["id"] = static_cast<long long>(idBackEnd.value_or(0));
  j["quantity"] = static_cast<long long>(quantity);
  j["total"] = total;
  j["total_cost"] = totalCost;
  j["vat_percent"] = vatPercent;
  j["vat_amount"] = vatAmount;
  j["final_total"] = finalTotal;
  j["user_id"] = static_cast<long long>(userId);
  j["guest_id"] = json(guestId);
  j["guest_id_backend"] = json(guestIdBackEnd);
  j["guest_name"] = json(guestName);
  j["payment_method"] = json(paymentMethod);
  j["status"] = json(status);
  j["shipping_status"] = json(shippingStatus);
  j["note"] = json(note);
  j["synced"] = 0;
  j["type"] = json(type);
  j["created_at"] = json(createdAt.value_or(formatNow()));
  j["updated_at"] = json(updatedAt.value_or(formatNow()));
  return j;
}

// An empty optional when no row has that id.
std::optional<CartModel> CartModel::find(qint64 id) {
  return Sql::selectRecord<CartModel>(QStringLiteral("SELECT * FROM pos_carts WHERE id = ? LIMIT 1"), {id});
}

QList<CartModel> CartModel::getPage(const CartFilter& filter, int page) {
  try {
    QVariantList args;
    const QString sql = QStringLiteral("SELECT * FROM pos_carts") + whereOf(filter, false, args) +
                        QStringLiteral(" ORDER BY id DESC LIMIT ? OFFSET ?");
    // Pages count from 1: page 1 gives offset 0, page 3 gives 40, and page 0 or below is read as
    // page 1. The qint64 keeps the product from overflowing int.
    args << kPageSize << qint64(qMax(page - 1, 0)) * kPageSize;
    return Sql::selectRecords<CartModel>(sql, args);
  } catch (const std::exception& e) {
    qWarning().noquote() << "❌ CartModel.getPage error:" << e.what();
    // Any failure, including a row that fromMap refuses, gives an empty page after the log line.
    return {};
  }
}

namespace {
QString statsSql(const CartFilter& filter, QVariantList& args) {
  return QStringLiteral(
             "SELECT SUM(total) AS total, SUM(vat_amount) AS vat_amount, SUM(final_total) AS final_total, "
             "SUM(total_cost) AS total_cost FROM pos_carts") +
         whereOf(filter, true, args);
}

// The designators keep CartStats' field order (total, VAT, final, cost), as C++20 designated
// initializers require.
CartStats statsOf(const QVariantMap& row) {
  return CartStats{.total = toDouble(row.value(QStringLiteral("total"))),
                   .totalVatAmount = toDouble(row.value(QStringLiteral("vat_amount"))),
                   .finalTotal = toDouble(row.value(QStringLiteral("final_total"))),
                   .totalCost = toDouble(row.value(QStringLiteral("total_cost")))};
}
}  // namespace

CartStats CartModel::getStats(const CartFilter& filter) {
  QVariantList args;
  const QString sql = statsSql(filter, args);
  // No row at all gives an empty map, so every sum is then read from a missing key.
  return statsOf(Sql::selectOne(sql, args).value_or(QVariantMap()));
}

CartStats CartModel::getStats(QSqlDatabase& db, const CartFilter& filter) {
  QVariantList args;
  const QString sql = statsSql(filter, args);
  // The statement runs on the connection passed in rather than through Sql.
  const QList<QVariantMap> rows = DatabaseReader::select(db, sql, args);
  return statsOf(rows.isEmpty() ? QVariantMap() : rows.first());
}

// Ids that match no row are simply missing from the result. With more than 20 ids, only the 20
// highest ids come back: 25 ids give the top 20.
QList<CartModel> CartModel::getByIds(const QList<qint64>& ids) {
  if (ids.isEmpty()) return {};
  QVariantList args;
  // One slot per id plus one for the LIMIT value that follows them.
  args.reserve(ids.size() + 1);
  for (qint64 id : ids) args << id;
  args << kPageSize;
  return Sql::selectRecords<CartModel>(
      QStringLiteral("SELECT * FROM pos_carts WHERE id IN (%1) ORDER BY id DESC LIMIT ? OFFSET 0")
          .arg(Sql::placeholders(ids.size())),
      args);
}

QList<CartModel> CartModel::getAll(const PeriodFilter& period) {
  QVariantList args;
  // paidWhere fills args itself; its text is inserted with arg, so its ? marks must be the only
  // ones in the statement.
  const QString where = CartLedger::paidWhere(period, args);
  return Sql::selectRecords<CartModel>(QStringLiteral("SELECT * FROM pos_carts WHERE %1 ORDER BY id ASC").arg(where), args);
}

CartModel& CartModel::save(CartModel& cart) {
  QVariantMap values = cart.toMap();
  // An id that is set and not 0 updates in place without checking that a row changed, so an id
  // with no row stores nothing.
  if (hasId(cart.id)) {
    Sql::update(kTable, values, QStringLiteral("id = ?"), {*cart.id});
    return cart;
  }
  // On insert the id key is dropped so the database assigns one; a conflicting row is replaced,
  // and the new id is written back into the caller's record.
  values.remove(QStringLiteral("id"));
  cart.id = Sql::insert(kTable, values, Sql::Conflict::Replace);
  return cart;
}

CartModel& CartModel::saveIntoBackend(CartModel& cart) {
  QVariant existing;
  // A server id wins over the content match: a sale known to the server is found by id_backend
  // alone.
  if (hasId(cart.idBackEnd)) {
    existing = Sql::scalar(QStringLiteral("SELECT id FROM pos_carts WHERE id_backend = ? LIMIT 1"), {*cart.idBackEnd});
  } else {
    // "=" never holds for NULL: a sale without a type (or name) is inserted every time.
    existing = Sql::scalar(QStringLiteral("SELECT id FROM pos_carts WHERE total = ? AND type = ? AND name = ? LIMIT 1"),
                           {cart.total, var(cart.type), var(cart.name)});
  }
  // This sets cart.id to the matched or inserted row's id; when the insert is ignored, cart.id
  // keeps its earlier value.
  CartSql::updateMatchedOrInsert(kTable, cart.toMap(), existing, cart.id);
  return cart;
}

void CartModel::updateStatus(qint64 id) {
  // Only status and updated_at change here; unlike the note and shipping updates, synced is left
  // as it was and the time comes from formatNow.
  Sql::update(kTable, {{QStringLiteral("status"), QStringLiteral("returned")}, {QStringLiteral("updated_at"), formatNow()}},
              QStringLiteral("id = ?"), {id});
}

bool CartModel::updateShipingStatus(qint64 id, const QString& shippingStatus, QString* error) {
  return updateWithTime(id, "shipping_status", shippingStatus, error);
}

bool CartModel::updateCartNote(qint64 id, const QString& note, QString* error) {
  return updateWithTime(id, "note", note, error);
}

void CartModel::udpateQuantyti(qint64 id, qint64 quantity) {
  // Writes the quantity given and leaves the money columns as they are.
  Sql::update(kTable, {{QStringLiteral("quantity"), quantity}, {QStringLiteral("updated_at"), formatNow()}},
              QStringLiteral("id = ?"), {id});
}

void CartModel::deleteFullCart(qint64 id) {
  // The lines are removed before the sale, and both only count once commit is reached; a throw
  // from either remove skips the commit.
  SqlTransaction transaction;
  Sql::remove(QStringLiteral("pos_cart_items"), QStringLiteral("cart_id = ?"), {id});
  Sql::remove(kTable, QStringLiteral("id = ?"), {id});
  transaction.commit();
}
