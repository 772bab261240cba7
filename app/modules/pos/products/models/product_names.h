#pragma once

#include <QHash>
#include <QList>
#include <QString>

// The names of products and variants by local id, read for a whole page of list rows in
// one statement. An id without a row is missing from the answer; a row without a name reads
// as an empty text.
namespace ProductNames {

QHash<qint64, QString> ofProducts(const QList<qint64>& ids);
QHash<qint64, QString> ofVariants(const QList<qint64>& ids);

// The name of `id` in `names`, or `none` when it has no row or an empty name.
inline QString nameOr(const QHash<qint64, QString>& names, qint64 id, const QString& none) {
  const QString name = names.value(id);
  return name.isEmpty() ? none : name;
}

}  // namespace ProductNames
