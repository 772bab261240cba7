/*
 * Converts between category rows and CategoryModel and stores downloaded categories. fromMap and
 * getAll both reduce a row to a list of values in kColumns order and pass it to fromValues, which
 * checks the kind of each value through RecordValue's strict readers. saveIntoBackend finds an
 * existing local row by server id, or else by name, and updates it; if there is none, it inserts a
 * new row.
 */
#include "modules/categories/models/category_model.h"

#include "config/sql.h"

namespace categories {

using namespace RecordValue;

namespace {
// The row's values in the order of kColumns.
CategoryModel fromValues(const QVariantList& v) {
  CategoryModel model;
  model.id = strictInt(v[0], "id");
  model.idBackend = strictInt(v[1], "id_backend");
  // A null name becomes "" rather than a null string.
  model.name = strictText(v[2], "name").value_or(QString(""));
  model.content = strictText(v[3], "content");
  model.parentId = strictInt(v[4], "parent_id");
  // These two values are read only to check their kind; a wrong kind throws, and the results are
  // discarded.
  strictText(v[5], "description");
  strictInt(v[6], "parent_id_backend");
  return model;
}
// The order must match the indexes in fromValues and the SELECT column order in getAll.
const char* const kColumns[] = {"id", "id_backend", "name", "content", "parent_id", "description", "parent_id_backend"};
}  // namespace

CategoryModel CategoryModel::fromMap(const QVariantMap& row) {
  QVariantList values;
  // A missing key gives an invalid QVariant, which the strict readers receive like a NULL column.
  for (const char* column : kColumns) values.append(row.value(QLatin1String(column)));
  return fromValues(values);
}

QVariantMap CategoryModel::toMap() const {
  return {{QStringLiteral("id"), var(id)},
          {QStringLiteral("id_backend"), var(idBackend)},
          {QStringLiteral("name"), name},
          {QStringLiteral("content"), var(content)},
          {QStringLiteral("parent_id"), var(parentId)}};
}

QList<CategoryModel> CategoryModel::getAll() {
  // Read by position rather than through row maps: the menu reads the whole tree at once.
  SqlQuery q = Sql::exec(QStringLiteral(
      "SELECT id, id_backend, name, content, parent_id, description, parent_id_backend FROM categories ORDER BY name DESC"));
  QList<CategoryModel> models;
  // The list is sized once to the column count and overwritten for each row.
  QVariantList values(std::size(kColumns));
  while (q.next()) {
    for (int i = 0; i < values.size(); ++i) values[i] = q.value(i);
    models.append(fromValues(values));
  }
  return models;
}

CategoryModel CategoryModel::saveIntoBackend(CategoryModel model) {
  // For example, idBackend 7 looks up id_backend = 7. A missing or 0 server id instead looks up
  // the name, such as "News". Either way, the smallest matching local id is taken.
  const QVariant existing =
      hasId(model.idBackend)
          ? Sql::scalar(QStringLiteral("SELECT id FROM categories WHERE id_backend = ? ORDER BY id LIMIT 1"),
                        {var(model.idBackend)})
          : Sql::scalar(QStringLiteral("SELECT id FROM categories WHERE name = ? ORDER BY id LIMIT 1"), {model.name});
  QVariantMap values = model.toMap();
  // Removing "id" keeps the update from touching the key and lets the insert assign one.
  values.remove(QStringLiteral("id"));
  if (!existing.isNull()) {
    Sql::update(QStringLiteral("categories"), values, QStringLiteral("id = ?"), {existing});
    model.id = existing.toLongLong();
  } else {
    // The insert's return value becomes the model's local id, which callers use as the parent of
    // its children.
    model.id = Sql::insert(QStringLiteral("categories"), values, Sql::Conflict::Replace);
  }
  return model;
}

}  // namespace categories
