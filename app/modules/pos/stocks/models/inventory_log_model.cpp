/*
 * Maps pos_inventory_logs rows to InventoryLogModel and back, inserts log rows, and reads filtered
 * pages. fromMap reads through the StockRowReader helpers and throws DatabaseError when type is
 * missing. toMap fills created_at with the current time when it is empty. getPage joins the
 * filter's conditions with AND and returns one page, newest first by id. If the query fails, it
 * logs the error and returns an empty list.
 */
#include "modules/pos/stocks/models/inventory_log_model.h"

#include <QDebug>
#include <QRegularExpression>
#include <QStringList>
#include <exception>

#include "config/format_helpers.h"
#include "config/record_values.h"
#include "config/sql.h"
#include "modules/pos/stocks/models/stock_row_reader.h"

using namespace StockRowReader;

namespace {

// The calendar date of a filter text ("2025-03-01", "2025-03-01T10:00:00.000Z", ...) as it
// is written, so that a time zone suffix cannot move the day; other forms are parsed. Null
// when the text is no date, which then matches no row.
QVariant dateOf(const QString& text) {
  // Static, so the pattern is compiled once. Only the leading yyyy-MM-dd is captured; whatever
  // follows is ignored.
  static const QRegularExpression leadingDate(QStringLiteral("^\\s*(\\d{4}-\\d{2}-\\d{2})"));
  const auto match = leadingDate.match(text);
  if (match.hasMatch()) return match.captured(1);
  // Other forms go through parseDateTime. A valid result is rewritten as yyyy-MM-dd, the same form
  // that SQLite's date() yields.
  const QDateTime parsed = parseDateTime(text.trimmed());
  if (!parsed.isValid()) return {};
  return parsed.date().toString(QStringLiteral("yyyy-MM-dd"));
}

}  // namespace

InventoryLogModel InventoryLogModel::fromMap(const QVariantMap& row) {
  InventoryLogModel model;
  model.id = optionalId(row, QStringLiteral("id"));
  model.idBackend = optionalId(row, QStringLiteral("id_backend"));
  model.productId = requiredId(row, QStringLiteral("product_id"));
  model.variantId = requiredId(row, QStringLiteral("variant_id"));
  model.productIdBackend = optionalId(row, QStringLiteral("product_id_backend"));
  model.variantIdBackend = optionalId(row, QStringLiteral("variant_id_backend"));
  model.quantity = truncatedQuantity(row, QStringLiteral("quantity"));
  model.quantityOld = optionalInt(row, QStringLiteral("quantity_old"));
  model.quantityNew = optionalInt(row, QStringLiteral("quantity_new"));
  const QVariant type = row.value(QStringLiteral("type"));
  // A missing key gives a null QVariant too, so an absent or null type stops the read.
  if (type.isNull()) throw DatabaseError(QStringLiteral("Column type is missing"));
  model.type = type.toString();
  // synced becomes 0 when the column is absent or null.
  model.synced = optionalInt(row, QStringLiteral("synced")).value_or(0);
  const QVariant createdAt = row.value(QStringLiteral("created_at"));
  // created_at stays empty when null; toMap would then write the current time.
  if (!createdAt.isNull()) model.createdAt = createdAt.toString();
  return model;
}

QVariantMap InventoryLogModel::toMap() const {
  // An empty synced is written as 0, and an empty created_at as formatNow(), so a row stored
  // through this map always has both.
  return {
      {QStringLiteral("id"), RecordValue::var(id)},
      {QStringLiteral("id_backend"), RecordValue::var(idBackend)},
      {QStringLiteral("product_id"), productId},
      {QStringLiteral("product_id_backend"), RecordValue::var(productIdBackend)},
      {QStringLiteral("variant_id"), variantId},
      {QStringLiteral("variant_id_backend"), RecordValue::var(variantIdBackend)},
      {QStringLiteral("quantity"), quantity},
      {QStringLiteral("quantity_old"), RecordValue::var(quantityOld)},
      {QStringLiteral("quantity_new"), RecordValue::var(quantityNew)},
      {QStringLiteral("type"), type},
      {QStringLiteral("synced"), synced.value_or(0)},
      {QStringLiteral("created_at"), createdAt.isEmpty() ? formatNow() : createdAt},
  };
}

void InventoryLogModel::insert(const InventoryLogModel& row) {
  // The map includes the id column, which is null for a model without an id.
  Sql::insert(QStringLiteral("pos_inventory_logs"), row.toMap());
}

QList<InventoryLogModel> InventoryLogModel::getPage(int page, const Filter& filter) {
  try {
    QStringList conditions;
    QVariantList args;
    // A full range wins over a single date, and a single date wins over month and year. A range
    // with only one end falls through to date, or to month and year.
    if (!filter.fromDate.isEmpty() && !filter.toDate.isEmpty()) {
      // "+" keeps the one-day index out of a range: a range of months holds many rows,
      // which the newest-first scan meets at once, while the index would sort them all.
      conditions << QStringLiteral("+date(created_at) BETWEEN ? AND ?");
      // Both ends are inclusive days, for example "2025-03-01" to "2025-03-31" covers all of
      // March.
      args << dateOf(filter.fromDate) << dateOf(filter.toDate);
    } else if (!filter.date.isEmpty()) {
      conditions << QStringLiteral("date(created_at) = ?");
      args << dateOf(filter.date);
    } else {
      // Month and year apply alone or together. With neither set, no date condition is added.
      if (filter.month) {
        conditions << QStringLiteral("strftime('%m', created_at) = ?");
        // Zero-padded to two digits to match strftime('%m'); for example, 3 becomes "03".
        args << QStringLiteral("%1").arg(*filter.month, 2, 10, QLatin1Char('0'));
      }
      if (filter.year) {
        conditions << QStringLiteral("strftime('%Y', created_at) = ?");
        // Bound as text because strftime returns text, for example "2025".
        args << QString::number(*filter.year);
      }
    }
    if (!filter.type.isEmpty()) {
      conditions << QStringLiteral("type = ?");
      args << filter.type;
    }
    if (filter.productId) {
      conditions << QStringLiteral("product_id = ?");
      args << *filter.productId;
    }
    if (filter.variantId) {
      conditions << QStringLiteral("variant_id = ?");
      args << *filter.variantId;
    }
    QString sql = QStringLiteral("SELECT * FROM pos_inventory_logs");
    if (!conditions.isEmpty()) sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY id DESC LIMIT ? OFFSET ?");
    // Page 1 is offset 0, and a page of 0 or less is clamped to the first page. For example, with
    // a page size of 20, page 3 skips 40 rows. The 64-bit product keeps a large page number from
    // overflowing.
    args << kPageSize << qint64(qMax(page - 1, 0)) * kPageSize;
    return Sql::selectRecords<InventoryLogModel>(sql, args);
  } catch (const std::exception& error) {
    // The caller gets the same empty list as for a page with no rows.
    qWarning().noquote() << "❌ InventoryLogModel.getPage error:" << error.what();
    return {};
  }
}
