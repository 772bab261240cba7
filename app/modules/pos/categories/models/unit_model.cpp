/*
 * Stores units of measure in pos_units: row and JSON mapping, lookups by id or by default mark,
 * paged reads, and two import paths. Each import path matches an incoming unit against stored rows
 * before it writes. createOrUpdate tries local id, then server id, then name, and overwrites the
 * match, keeping the stored server id and default mark when the import leaves them empty.
 * saveIntoBackend tries server id or name and returns a match untouched. Both hold an
 * SqlTransaction across the match and the write; updateBackEndId records the server id after an
 * upload.
 */
#include "modules/pos/categories/models/unit_model.h"

#include "config/sql.h"

using namespace RecordValue;

namespace {
const QString kTable = QStringLiteral("pos_units");
}  // namespace

UnitModel UnitModel::fromMap(const QVariantMap& row) {
  const QVariant nameShort = row.value(QStringLiteral("name_short"));
  // An absent key (an invalid QVariant) and a SQL NULL are both refused, because a unit cannot be
  // built without its short name.
  if (!nameShort.isValid() || nameShort.isNull()) throw DatabaseError(QStringLiteral("Unit row without name_short"));
  UnitModel u(textOr(row.value(QStringLiteral("name"))), nameShort.toString());
  u.id = optInt(row.value(QStringLiteral("id")));
  u.idBackend = optInt(row.value(QStringLiteral("id_backend")));
  u.isDefault = optInt(row.value(QStringLiteral("is_default")));
  u.synced = optInt(row.value(QStringLiteral("synced")));
  return u;
}

QVariantMap UnitModel::toMap() const {
  return {
      {QStringLiteral("id"), var(id)},
      {QStringLiteral("id_backend"), var(idBackend)},
      {QStringLiteral("name"), name},
      {QStringLiteral("name_short"), nameShort},
      {QStringLiteral("is_default"), var(isDefault)},
  };
}

Json UnitModel::toApiMap() const {
  Json j = Json::object();
  // As for categories, the API body sends the server id as "id" and leaves the local id out.
  j["id"] = json(idBackend);
  j["name"] = json(name);
  j["name_short"] = json(nameShort);
  j["is_default"] = json(isDefault);
  return j;
}

std::optional<UnitModel> UnitModel::find(qint64 id) {
  return Sql::selectRecord<UnitModel>(QStringLiteral("SELECT * FROM pos_units WHERE id = ? LIMIT 1"), {id});
}

std::optional<UnitModel> UnitModel::findIsDefault() {
  // Any row with is_default 1 will do; LIMIT 1 stops at the first one the database returns.
  return Sql::selectRecord<UnitModel>(QStringLiteral("SELECT * FROM pos_units WHERE is_default = ? LIMIT 1"), {1});
}

QList<UnitModel> UnitModel::getAll() { return Sql::selectRecords<UnitModel>(QStringLiteral("SELECT * FROM pos_units ORDER BY id DESC")); }

QList<UnitModel> UnitModel::getPage(const QString& keyword) {
  if (keyword.isEmpty())
    return Sql::selectRecords<UnitModel>(QStringLiteral("SELECT * FROM pos_units ORDER BY id DESC LIMIT ?"), {kPageSize});
  return Sql::selectRecords<UnitModel>(QStringLiteral("SELECT * FROM pos_units WHERE name LIKE ? ORDER BY id DESC LIMIT ?"),
                                {QLatin1Char('%') + keyword + QLatin1Char('%'), kPageSize});
}

UnitModel& UnitModel::save(UnitModel& unit) {
  Sql::saveById(kTable, unit.toMap(), unit.id);
  return unit;
}

namespace {
// An import knows a unit only by its name: what it leaves empty (the server id, the
// default mark) keeps the stored value instead of wiping the shop's default unit and
// the unit's link to the server.
QVariantMap withoutEmptyKeptFields(const UnitModel& unit) {
  QVariantMap values = unit.toMap();
  // The row to update is chosen by the WHERE clause, so the id is not written as a value.
  values.remove(QStringLiteral("id"));
  if (!unit.idBackend) values.remove(QStringLiteral("id_backend"));
  if (!unit.isDefault) values.remove(QStringLiteral("is_default"));
  return values;
}
}  // namespace

UnitModel UnitModel::createOrUpdate(UnitModel& unit) {
  // The match and the write are one unit: another connection could store a unit of the
  // same name or server id between them, and the insert would double it.
  SqlTransaction transaction;
  // A positive local id that still exists wins outright. An id of 0, or one whose row is gone,
  // falls through to the server-id and name matches.
  if (unit.id && *unit.id > 0 &&
      Sql::selectOne(QStringLiteral("SELECT id FROM pos_units WHERE id = ? LIMIT 1"), {*unit.id})) {
    Sql::update(kTable, withoutEmptyKeptFields(unit), QStringLiteral("id = ?"), {*unit.id});
    transaction.commit();
    return unit;
  }
  std::optional<QVariantMap> match;
  // Only a positive server id is tried. When it is not positive, or matches nothing, the exact
  // name decides.
  if (unit.idBackend && *unit.idBackend > 0)
    match = Sql::selectOne(QStringLiteral("SELECT id FROM pos_units WHERE id_backend = ? LIMIT 1"), {*unit.idBackend});
  // This is exact equality on name, unlike the LIKE search in getPage.
  if (!match) match = Sql::selectOne(QStringLiteral("SELECT id FROM pos_units WHERE name = ? LIMIT 1"), {unit.name});
  if (!match) {
    QVariantMap values = unit.toMap();
    values.remove(QStringLiteral("id"));
    // The new row id is written back into the caller's unit, which is then returned as given.
    unit.id = Sql::insert(kTable, values, Sql::Conflict::None);
    transaction.commit();
    return unit;
  }
  const QVariant matchedId = match->value(QStringLiteral("id"));
  Sql::update(kTable, withoutEmptyKeptFields(unit), QStringLiteral("id = ?"), {matchedId});
  // The match is re-read after the update, so columns the import left empty come back with their
  // kept values; for example, a unit matched by name without idBackend returns the stored
  // id_backend.
  UnitModel stored = fromMap(*Sql::selectOne(QStringLiteral("SELECT * FROM pos_units WHERE id = ?"), {matchedId}));
  transaction.commit();
  return stored;
}

UnitModel UnitModel::saveIntoBackend(UnitModel& unit) {
  // The lookup and the insert are one unit (see createOrUpdate).
  SqlTransaction transaction;
  // Unlike createOrUpdate, the local id is ignored here. When hasId accepts the server id, only
  // that id is looked up, so a unit whose server id matches nothing is inserted even if its name
  // is already stored.
  const auto row = hasId(unit.idBackend)
                       ? Sql::selectOne(QStringLiteral("SELECT * FROM pos_units WHERE id_backend = ?"), {*unit.idBackend})
                       : Sql::selectOne(QStringLiteral("SELECT * FROM pos_units WHERE name = ?"), {unit.name});
  if (row) {
    // The stored row is returned, so the caller gets its local id and sees none of the import's
    // values applied.
    UnitModel stored = fromMap(*row);
    transaction.commit();
    return stored;
  }
  QVariantMap values = unit.toMap();
  values.remove(QStringLiteral("id"));
  unit.id = Sql::insert(kTable, values, Sql::Conflict::None);
  transaction.commit();
  return unit;
}

void UnitModel::updateBackEndId(qint64 id, const QVariant& idBackend, const QVariant& updatedAt) {
  Sql::update(kTable,
              {{QStringLiteral("id_backend"), idBackend},
               {QStringLiteral("synced"), 1},
               {QStringLiteral("updated_at"), updatedAt}},
              QStringLiteral("id = ?"), {id});
}

void UnitModel::resetAllDefault() {
  // Only rows that are currently marked are touched. UnitAddViewModel calls this inside its save
  // transaction before writing a new default.
  Sql::update(kTable, {{QStringLiteral("is_default"), 0}}, QStringLiteral("is_default = 1"), {});
}

int UnitModel::deleteMultipleByIds(const QList<qint64>& ids) {
  return Sql::removeByIds(kTable, ids);
}
