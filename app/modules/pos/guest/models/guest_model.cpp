/*
 * Maps pos_guests rows to GuestModel and back, and runs the table's queries. fromMap reads each
 * column with a strict type check. toMap builds the values for writing, always with synced 0,
 * updated_at now and a search_slug derived from the name. toApiMap builds the server's JSON, keyed
 * by the server id. The list pages and the picker's search share addKeywordFilter. save matches a
 * local id or a tax code, while saveIntoBackend matches the server id.
 */
#include "modules/pos/guest/models/guest_model.h"

#include <QStringList>

#include "config/app_setting_helper.h"
#include "config/format_helpers.h"
#include "config/sql.h"

using namespace RecordValue;

namespace {
const QString kTable = QStringLiteral("pos_guests");

QString textOrEmpty(const QVariantMap& row, const char* column) {
  // An absent column becomes empty text, so after fromMap these fields always hold a value.
  return strictText(row.value(QLatin1String(column)), column).value_or(QString(""));
}

// " WHERE c1 LIKE ? OR c2 LIKE ? ..." with "%keyword%" for each column; nothing for an
// empty keyword.
void addKeywordFilter(QString& sql, QVariantList& args, const QString& keyword, const QStringList& columns) {
  // For example, keyword "an" with the columns name and phone gives " WHERE name LIKE ? OR phone
  // LIKE ?" and two arguments "%an%". A "%" or "_" typed in the keyword acts as a LIKE wildcard.
  if (keyword.isEmpty()) return;
  QStringList tests;
  const QString pattern = QLatin1Char('%') + keyword + QLatin1Char('%');
  for (const QString& column : columns) {
    tests << column + QStringLiteral(" LIKE ?");
    args << pattern;
  }
  sql += QStringLiteral(" WHERE ") + tests.join(QStringLiteral(" OR "));
}
}  // namespace

GuestModel GuestModel::fromMap(const QVariantMap& row) {
  const auto name = strictText(row.value(QStringLiteral("name")), "name");
  // The name is the one required column: a row without it throws instead of giving a customer with
  // no name.
  if (!name) throw DatabaseError(QStringLiteral("Customer row without name"));
  GuestModel g(*name);
  g.id = strictInt(row.value(QStringLiteral("id")), "id");
  g.idBackEnd = strictInt(row.value(QStringLiteral("id_backend")), "id_backend");
  g.customerRating = strictInt(row.value(QStringLiteral("customer_rating")), "customer_rating");
  g.synced = strictInt(row.value(QStringLiteral("synced")), "synced");
  g.nameSort = strictText(row.value(QStringLiteral("name_sort")), "name_sort");
  g.description = textOrEmpty(row, "description");
  g.phone = textOrEmpty(row, "phone");
  g.address = textOrEmpty(row, "address");
  g.email = textOrEmpty(row, "email");
  g.taxCode = textOrEmpty(row, "tax_code");
  g.companyName = textOrEmpty(row, "company_name");
  g.bankNumber = textOrEmpty(row, "bank_number");
  g.bankName = textOrEmpty(row, "bank_name");
  return g;
}

QVariantMap GuestModel::toMap() const {
  return {
      {QStringLiteral("id"), var(id)},
      {QStringLiteral("id_backend"), var(idBackEnd)},
      {QStringLiteral("customer_rating"), var(customerRating)},
      {QStringLiteral("name"), name},
      {QStringLiteral("search_slug"), AppSettingHelper::createSearchSlug(name)},
      {QStringLiteral("name_sort"), var(nameSort)},
      {QStringLiteral("description"), var(description)},
      {QStringLiteral("phone"), var(phone)},
      {QStringLiteral("address"), var(address)},
      {QStringLiteral("email"), var(email)},
      {QStringLiteral("tax_code"), var(taxCode)},
      {QStringLiteral("company_name"), var(companyName)},
      {QStringLiteral("bank_number"), var(bankNumber)},
      {QStringLiteral("bank_name"), var(bankName)},
      {QStringLiteral("synced"), 0},
      {QStringLiteral("updated_at"), formatNow()},
  };
}

Json GuestModel::toApiMap() const {
  Json j = Json::object();
  // The JSON "id" is the server id, not the local one. synced is not sent.
  j["id"] = json(idBackEnd);
  j["customer_rating"] = json(customerRating);
  j["name"] = json(name);
  j["name_sort"] = json(nameSort);
  j["description"] = json(description);
  j["phone"] = json(phone);
  j["email"] = json(email);
  j["address"] = json(address);
  j["tax_code"] = json(taxCode);
  j["company_name"] = json(companyName);
  j["bank_number"] = json(bankNumber);
  j["bank_name"] = json(bankName);
  j["updated_at"] = json(formatNow());
  return j;
}

std::optional<GuestModel> GuestModel::find(qint64 id) {
  return Sql::selectRecord<GuestModel>(QStringLiteral("SELECT * FROM pos_guests WHERE id = ? LIMIT 1"), {id});
}

std::optional<GuestModel> GuestModel::getByIdBackEnd(qint64 idBackEnd) {
  return Sql::selectRecord<GuestModel>(QStringLiteral("SELECT * FROM pos_guests WHERE id_backend = ? LIMIT 1"), {idBackEnd});
}

QList<GuestModel> GuestModel::getPage(const QString& keyword, int page) {
  QString sql = QStringLiteral("SELECT * FROM pos_guests");
  QVariantList args;
  addKeywordFilter(sql, args, keyword,
                   {QStringLiteral("name"), QStringLiteral("name_sort"), QStringLiteral("phone"),
                    QStringLiteral("tax_code"), QStringLiteral("search_slug"), QStringLiteral("address")});
  // The keyword filter comes before the order and the limit, so the pages count only matching
  // rows.
  sql += QStringLiteral(" ORDER BY id DESC LIMIT ? OFFSET ?");
  // Page 1 gives OFFSET 0 and page 3 gives OFFSET 40. Page 0 or a negative page is held at OFFSET
  // 0.
  args << kPageSize << qMax(0, page - 1) * kPageSize;
  return Sql::selectRecords<GuestModel>(sql, args);
}

QList<GuestModel> GuestModel::searchByKeyword(const QString& keyword) {
  QString sql = QStringLiteral("SELECT * FROM pos_guests");
  QVariantList args;
  // Unlike the list's pages, the search does not look at the address.
  addKeywordFilter(sql, args, keyword,
                   {QStringLiteral("name"), QStringLiteral("name_sort"), QStringLiteral("phone"),
                    QStringLiteral("tax_code"), QStringLiteral("search_slug")});
  return Sql::selectRecords<GuestModel>(sql + QStringLiteral(" ORDER BY id DESC"), args);
}

GuestModel GuestModel::save(GuestModel customer) {
  // With a local id the row is updated and the customer is returned as given.
  if (customer.id) {
    Sql::update(kTable, customer.toMap(), QStringLiteral("id = ?"), {*customer.id});
    return customer;
  }
  // A blank tax code (spaces only) skips the lookup. A non-blank one is looked up as given,
  // untrimmed, and a match is returned without writing anything.
  if (customer.taxCode && !customer.taxCode->trimmed().isEmpty()) {
    if (auto stored = findByTaxCode(*customer.taxCode)) return *stored;
  }
  // The returned customer carries the id of the new row.
  customer.id = Sql::insert(kTable, customer.toMap(), Sql::Conflict::Replace);
  return customer;
}

std::optional<GuestModel> GuestModel::findByTaxCode(const QString& taxCode) {
  return Sql::selectRecord<GuestModel>(QStringLiteral("SELECT * FROM pos_guests WHERE tax_code = ? LIMIT 1"), {taxCode});
}

void GuestModel::saveIntoBackend(const GuestModel& customer) {
  // A customer without a server id is not stored at all.
  if (!customer.idBackEnd) return;
  const bool exists =
      Sql::selectOne(QStringLiteral("SELECT id FROM pos_guests WHERE id_backend = ?"), {*customer.idBackEnd}).has_value();
  if (!exists) {
    // A server id not yet stored is inserted. Ignore leaves an existing row untouched if the
    // insert conflicts.
    Sql::insert(kTable, customer.toMap(), Sql::Conflict::Ignore);
    return;
  }
  QVariantMap values = customer.toMap();
  // The local id is dropped so that the update keeps the row's own id and matches on the server id
  // alone.
  values.remove(QStringLiteral("id"));
  // The download carries no e-mail, company, bank details or rating: a field the server
  // did not send keeps what the shop stored instead of being wiped.
  if (!customer.email) values.remove(QStringLiteral("email"));
  if (!customer.companyName) values.remove(QStringLiteral("company_name"));
  if (!customer.bankNumber) values.remove(QStringLiteral("bank_number"));
  if (!customer.bankName) values.remove(QStringLiteral("bank_name"));
  if (!customer.customerRating) values.remove(QStringLiteral("customer_rating"));
  Sql::update(kTable, values, QStringLiteral("id_backend = ?"), {*customer.idBackEnd});
}

int GuestModel::deleteMultipleByIds(const QList<qint64>& ids) {
  return Sql::removeByIds(kTable, ids);
}
