/*
 * Runs one IN-list statement per slice of the ids, in list order.
 */
#include "config/sql_in_list.h"

void Sql::forEachIdSlice(const QString& sql, const QList<qint64>& ids, const std::function<void(SqlQuery&)>& read) {
  for (qsizetype start = 0; start < ids.size(); start += kIdsPerStatement) {
    // The last slice is shorter: 70,000 ids give slices of 30,000, 30,000 and 10,000.
    const qsizetype count = qMin(kIdsPerStatement, ids.size() - start);
    QVariantList args;
    args.reserve(count);
    for (qsizetype i = start; i < start + count; ++i) args << ids.at(i);
    SqlQuery query = exec(sql.arg(placeholders(count)), args);
    read(query);
  }
}
