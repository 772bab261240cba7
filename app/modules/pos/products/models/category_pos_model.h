#pragma once

#include <QString>
#include <QVariantMap>

#include "config/record_values.h"

// A node of the server's category tree as the full download stores it in pos_categories
// (matched by the server id; `parentId` is the parent's server id).
class CategoryPosModel {
 public:
  qint64 id = 0;
  RecordValue::OptInt idBackend;
  QString name;
  RecordValue::OptInt parentId;

  // id_backend, name, search_slug, parent_id: the download leaves synced, the
  // description, the picture and the times alone.
  QVariantMap toMap() const;

  // Inserts (an ignored insert gives 0); the result becomes `id`.
  static qint64 insert(CategoryPosModel& model);
  // Updates the row holding the model's server id; returns the changed count.
  static int update(const CategoryPosModel& model);
  // Updates the row of the model's server id, else inserts one; lookup and write in one
  // transaction (joining the caller's).
  static void insertOrUpdateCategory(CategoryPosModel& model);
};
