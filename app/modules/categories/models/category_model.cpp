#include "modules/categories/models/category_model.h"

#include "config/sql.h"

namespace categories {

using namespace RecordValue;

CategoryModel CategoryModel::fromMap(const QVariantMap& row) {
  CategoryModel model;
  model.id = strictInt(row.value(QStringLiteral("id")), "id");
  model.idBackend = strictInt(row.value(QStringLiteral("id_backend")), "id_backend");
  model.name = strictText(row.value(QStringLiteral("name")), "name").value_or(QString(""));
  model.content = strictText(row.value(QStringLiteral("content")), "content");
  model.parentId = strictInt(row.value(QStringLiteral("parent_id")), "parent_id");
  strictText(row.value(QStringLiteral("description")), "description");
  strictInt(row.value(QStringLiteral("parent_id_backend")), "parent_id_backend");
  return model;
}

QVariantMap CategoryModel::toMap() const {
  return {{QStringLiteral("id"), var(id)},
          {QStringLiteral("id_backend"), var(idBackend)},
          {QStringLiteral("name"), name},
          {QStringLiteral("content"), var(content)},
          {QStringLiteral("parent_id"), var(parentId)}};
}

QList<CategoryModel> CategoryModel::getAll() {
  return Sql::selectRecords<CategoryModel>(QStringLiteral("SELECT * FROM categories ORDER BY name DESC"));
}

CategoryModel CategoryModel::saveIntoBackend(CategoryModel model) {
  const QVariant existing =
      hasId(model.idBackend)
          ? Sql::scalar(QStringLiteral("SELECT id FROM categories WHERE id_backend = ? ORDER BY id LIMIT 1"),
                        {var(model.idBackend)})
          : Sql::scalar(QStringLiteral("SELECT id FROM categories WHERE name = ? ORDER BY id LIMIT 1"), {model.name});
  QVariantMap values = model.toMap();
  values.remove(QStringLiteral("id"));
  if (!existing.isNull()) {
    Sql::update(QStringLiteral("categories"), values, QStringLiteral("id = ?"), {existing});
    model.id = existing.toLongLong();
  } else {
    model.id = Sql::insert(QStringLiteral("categories"), values, Sql::Conflict::Replace);
  }
  return model;
}

}  // namespace categories
