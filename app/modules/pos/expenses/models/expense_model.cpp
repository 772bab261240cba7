/*
 * Maps rows of pos_expenses to ExpenseModel and back, and runs the list's paged query, its total,
 * the save and the delete. whereOf builds one WHERE clause with bound arguments for both the page
 * and the total. The two therefore see the same rows, except for the status "all", which only the
 * total treats as every status. Reading is strict: fromMap lets the record helpers throw on a
 * value of the wrong kind, and getPage turns any such throw into an empty page.
 */
#include "modules/pos/expenses/models/expense_model.h"

#include <QDebug>
#include <QStringList>

#include "config/app_setting_helper.h"
#include "config/format_helpers.h"
#include "config/sql.h"

using namespace RecordValue;

namespace {
const QString kTable = QStringLiteral("pos_expenses");

// The REAL column "quantity" made whole by truncation; NULL is 0, a text or a number past
// 64 bits fails the row.
qint64 truncatedQuantity(const QVariant& value) {
  if (value.isNull()) return 0;
  // Doubles and floats go through storedWhole. Any other kind goes through strictInt, and an empty
  // result from it becomes 0.
  if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
    return storedWhole(value.toDouble(), "quantity");
  return strictInt(value, "quantity").value_or(0);
}

QString whereOf(const ExpenseFilter& filter, bool forStats, QVariantList& args) {
  QStringList conditions;
  // For example, status "all" adds no condition to the total (forStats true), but the page query
  // still binds status = "all".
  const bool everyStatus = filter.status.isEmpty() || (forStats && filter.status == QStringLiteral("all"));
  if (!everyStatus) {
    conditions << QStringLiteral("status = ?");
    args << filter.status;
  }
  // Period conditions are appended after the status condition, so args stay in the order of the ?
  // marks.
  addPeriodCondition(filter.period, conditions, args);
  // With no condition the string is empty and the query reads every row.
  return conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
}
}  // namespace

ExpenseModel ExpenseModel::fromMap(const QVariantMap& row) {
  ExpenseModel e;
  e.id = strictInt(row.value(QStringLiteral("id")), "id");
  e.idBackEnd = strictInt(row.value(QStringLiteral("id_backend")), "id_backend");
  e.name = textOr(row.value(QStringLiteral("name")));
  e.quantity = truncatedQuantity(row.value(QStringLiteral("quantity")));
  e.amount = toDouble(row.value(QStringLiteral("amount")));
  e.total = toDouble(row.value(QStringLiteral("total")));
  e.paymentMethod = strictText(row.value(QStringLiteral("payment_method")), "payment_method");
  e.status = strictText(row.value(QStringLiteral("status")), "status");
  e.note = strictText(row.value(QStringLiteral("note")), "note");
  e.type = strictText(row.value(QStringLiteral("type")), "type");
  e.synced = strictInt(row.value(QStringLiteral("synced")), "synced");
  e.createdAt = strictText(row.value(QStringLiteral("created_at")), "created_at");
  e.updatedAt = strictText(row.value(QStringLiteral("updated_at")), "updated_at");
  return e;
}

QVariantMap ExpenseModel::toMap() const {
  return {
      {QStringLiteral("id"), var(id)},
      {QStringLiteral("id_backend"), var(idBackEnd)},
      {QStringLiteral("name"), name.isNull() ? QString(QLatin1String("")) : name},
      {QStringLiteral("search_slug"), AppSettingHelper::createSearchSlug(name)},
      {QStringLiteral("quantity"), quantity},
      {QStringLiteral("amount"), amount},
      {QStringLiteral("total"), total},
      {QStringLiteral("payment_method"), var(paymentMethod)},
      {QStringLiteral("status"), var(status)},
      {QStringLiteral("note"), var(note)},
      {QStringLiteral("type"), var(type)},
      {QStringLiteral("synced"), 0},
      {QStringLiteral("created_at"), createdAt.value_or(formatNow())},
      {QStringLiteral("updated_at"), updatedAt.value_or(formatNow())},
  };
}

Json ExpenseModel::toApiMap() const {
  Json j = Json::object();
  j["id"] = static_cast<long long>(idBackEnd.value_or(0));
  j["name"] = json(name);
  j["quantity"] = static_cast<long long>(quantity);
  j["amount"] = amount;
  j["total"] = total;
  j["payment_method"] = json(paymentMethod);
  j["status"] = json(status);
  j["note"] = json(note);
  j["synced"] = 0;
  j["type"] = json(type);
  j["created_at"] = json(createdAt.value_or(formatNow()));
  j["updated_at"] = json(updatedAt.value_or(formatNow()));
  return j;
}

QList<ExpenseModel> ExpenseModel::getPage(const ExpenseFilter& filter, int page) {
  try {
    QVariantList args;
    const QString sql = QStringLiteral("SELECT * FROM pos_expenses") + whereOf(filter, false, args) +
                        QStringLiteral(" ORDER BY id DESC LIMIT ? OFFSET ?");
    // For example, page 3 gives LIMIT 20 OFFSET 40, and a page of 0 or below acts as page 1. The
    // offset is computed in 64 bits.
    args << kPageSize << qint64(qMax(page - 1, 0)) * kPageSize;
    return Sql::selectRecords<ExpenseModel>(sql, args);
  } catch (const std::exception& e) {
    qWarning().noquote() << "❌ ExpenseModel.getPage error:" << e.what();
    return {};
  }
}

QMap<QString, double> ExpenseModel::getStats(const ExpenseFilter& filter) {
  QVariantList args;
  const QString sql = QStringLiteral("SELECT SUM(total) AS total FROM pos_expenses") + whereOf(filter, true, args);
  // Unlike getPage, nothing is caught here, so a database error reaches the caller.
  return {{QStringLiteral("total"), toDouble(Sql::scalar(sql, args))}};
}

ExpenseModel& ExpenseModel::save(ExpenseModel& expense) {
  QVariantMap values = expense.toMap();
  // hasId picks update or insert. The update writes the whole map, id included, to the row with
  // that same id.
  if (hasId(expense.id)) {
    Sql::update(kTable, values, QStringLiteral("id = ?"), {*expense.id});
    return expense;
  }
  // The id key is dropped so the database assigns one. The insert uses the Replace conflict mode,
  // and its returned id is stored in the record.
  values.remove(QStringLiteral("id"));
  expense.id = Sql::insert(kTable, values, Sql::Conflict::Replace);
  return expense;
}

int ExpenseModel::deleteMultipleByIds(const QList<qint64>& ids) { return Sql::removeByIds(kTable, ids); }
