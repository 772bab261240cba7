/*
 * Maps rows of pos_categories to PosCategoryModel and back, and builds the JSON body sent to the
 * server. The static helpers read pages, save by local id, record the server's id after an upload,
 * and delete rows. Every write is keyed by the local id, while the API body carries the server id
 * under "id".
 */
#include "modules/pos/categories/models/pos_category_model.h"

#include "config/sql.h"

using namespace RecordValue;

namespace {
const QString kTable = QStringLiteral("pos_categories");
}  // namespace

PosCategoryModel PosCategoryModel::fromMap(const QVariantMap& row) {
  PosCategoryModel c(textOr(row.value(QStringLiteral("name"))));
  c.id = optInt(row.value(QStringLiteral("id")));
  c.idBackend = optInt(row.value(QStringLiteral("id_backend")));
  c.synced = optInt(row.value(QStringLiteral("synced")));
  c.description = textOr(row.value(QStringLiteral("description")));
  c.image = textOr(row.value(QStringLiteral("image")));
  c.updatedAt = optText(row.value(QStringLiteral("updated_at")));
  return c;
}

QVariantMap PosCategoryModel::toMap() const {
  // synced is written as 0 here and as 1 only by updateBackendId, so together they track whether
  // the row's latest state has reached the server.
  return {
      {QStringLiteral("id"), var(id)},
      {QStringLiteral("id_backend"), var(idBackend)},
      {QStringLiteral("name"), name},
      {QStringLiteral("description"), var(description)},
      {QStringLiteral("image"), var(image)},
      {QStringLiteral("synced"), 0},
      {QStringLiteral("updated_at"), var(updatedAt)},
  };
}

Json PosCategoryModel::toApiMap() const {
  Json j = Json::object();
  // The server knows the category by its own id, so idBackend goes out as "id" and the local id is
  // never sent.
  j["id"] = json(idBackend);
  j["name"] = json(name);
  j["description"] = json(description);
  j["image"] = json(image);
  j["updated_at"] = json(updatedAt);
  return j;
}

QList<PosCategoryModel> PosCategoryModel::getAll() {
  return Sql::selectRecords<PosCategoryModel>(QStringLiteral("SELECT * FROM pos_categories ORDER BY id DESC"));
}

QList<PosCategoryModel> PosCategoryModel::getPage(const QString& keyword) {
  // With no keyword the LIMIT is the only bound value, so kPageSize 20 returns the 20 highest ids.
  if (keyword.isEmpty())
    return Sql::selectRecords<PosCategoryModel>(QStringLiteral("SELECT * FROM pos_categories ORDER BY id DESC LIMIT ?"), {kPageSize});
  // The keyword is wrapped as %keyword% so it can occur anywhere in the name; % or _ typed into it
  // act as LIKE wildcards.
  return Sql::selectRecords<PosCategoryModel>(QStringLiteral("SELECT * FROM pos_categories WHERE name LIKE ? ORDER BY id DESC LIMIT ?"),
                                {QLatin1Char('%') + keyword + QLatin1Char('%'), kPageSize});
}

PosCategoryModel& PosCategoryModel::save(PosCategoryModel& category) {
  Sql::saveById(kTable, category.toMap(), category.id);
  return category;
}

void PosCategoryModel::updateBackendId(qint64 id, const QVariant& idBackend, const QVariant& updatedAt) {
  // Called only after a successful upload, with the server's id and timestamp for the row with
  // this local id.
  Sql::update(kTable,
              {{QStringLiteral("id_backend"), idBackend},
               {QStringLiteral("synced"), 1},
               {QStringLiteral("updated_at"), updatedAt}},
              QStringLiteral("id = ?"), {id});
}

int PosCategoryModel::deleteMultipleByIds(const QList<qint64>& ids) {
  return Sql::removeByIds(kTable, ids);
}
