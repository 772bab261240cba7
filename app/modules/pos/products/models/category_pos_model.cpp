/*
 * Stores categories from the server download in pos_categories, keyed by their server id. toMap
 * builds the synced columns and derives the search slug from the name. insertOrUpdateCategory
 * checks whether a row already holds that server id and then updates that row or inserts a new
 * one.
 */
#include "modules/pos/products/models/category_pos_model.h"

#include "config/app_setting_helper.h"
#include "config/sql.h"

using namespace RecordValue;

namespace {
const QString kTable = QStringLiteral("pos_categories");
}

QVariantMap CategoryPosModel::toMap() const {
  return {
      {QStringLiteral("id_backend"), var(idBackend)},
      {QStringLiteral("name"), name},
      {QStringLiteral("search_slug"), AppSettingHelper::createSearchSlug(name)},
      {QStringLiteral("parent_id"), var(parentId)},
  };
}

qint64 CategoryPosModel::insert(CategoryPosModel& model) {
  model.id = Sql::insert(kTable, model.toMap(), Sql::Conflict::Ignore);
  return model.id;
}

int CategoryPosModel::update(const CategoryPosModel& model) {
  // The row is matched by id_backend rather than the local id, so a model built from the download
  // needs no local id.
  return Sql::update(kTable, model.toMap(), QStringLiteral("id_backend = ?"), {var(model.idBackend)});
}

void CategoryPosModel::insertOrUpdateCategory(CategoryPosModel& model) {
  // The lookup and the write are one unit: another connection could store the same
  // server id in between.
  SqlTransaction transaction;
  const bool exists =
      Sql::selectOne(QStringLiteral("SELECT id FROM pos_categories WHERE id_backend = ?"), {var(model.idBackend)}).has_value();
  if (exists)
    update(model);
  else
    insert(model);
  transaction.commit();
}
