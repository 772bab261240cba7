#include "modules/pos/carts/models/cart_sql.h"

#include "config/app_setting_helper.h"
#include "config/sql.h"

namespace CartSql {

void addNameKeywordCondition(const QString& keyword, QStringList& conditions, QVariantList& args) {
  if (keyword.trimmed().isEmpty()) return;
  conditions << QStringLiteral("(name LIKE ? OR search_slug LIKE ?)");
  args << QLatin1Char('%') + keyword + QLatin1Char('%')
       << QLatin1Char('%') + AppSettingHelper::createSearchSlug(keyword) + QLatin1Char('%');
}

void updateMatchedOrInsert(const QString& table, QVariantMap values, const QVariant& matchedId,
                           RecordValue::OptInt& id) {
  if (!matchedId.isNull()) {
    values.remove(QStringLiteral("id"));
    Sql::update(table, values, QStringLiteral("id = ?"), {matchedId});
    id = matchedId.toLongLong();
    return;
  }
  const qint64 inserted = Sql::insert(table, values, Sql::Conflict::Ignore);
  if (inserted > 0) id = inserted;
}

}  // namespace CartSql
