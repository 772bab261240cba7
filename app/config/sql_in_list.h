#pragma once

#include <QList>
#include <QString>
#include <functional>

#include "config/sql.h"

// Statements over a list of ids of any length. SQLite binds at most 32,766 values per
// statement, so a longer list is cut into slices, one statement each, run in list order.
namespace Sql {

inline constexpr qsizetype kIdsPerStatement = 30000;

// Runs `sql`, whose one "%1" stands for the IN list, for each slice of `ids` and hands each
// statement's rows to `read`. An empty list runs nothing.
void forEachIdSlice(const QString& sql, const QList<qint64>& ids, const std::function<void(SqlQuery&)>& read);

// The rows of `sql` over every id as records through `Record::fromMap(row)`, in the order
// the statements give them (per slice).
template <typename Record>
QList<Record> selectRecordsIn(const QString& sql, const QList<qint64>& ids) {
  QList<Record> records;
  forEachIdSlice(sql, ids, [&records](SqlQuery& query) {
    RowReader rows(query);
    while (rows.next()) records.append(Record::fromMap(rows.row()));
  });
  return records;
}

}  // namespace Sql
