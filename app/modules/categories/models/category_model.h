#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include "config/record_values.h"

namespace categories {

// One row of `categories`: a forum category of the community server, cached locally.
// `parentId` is the LOCAL id of the parent row; `idBackend` the server's id.
struct CategoryModel {
  RecordValue::OptInt id;
  RecordValue::OptInt idBackend;
  QString name;  // never null: a row without a name reads as ""
  RecordValue::OptInt parentId;
  RecordValue::OptText content;  // HTML

  // A row map to a model. Throws DatabaseError when a value has the wrong kind (also a
  // "description" that is not text or a "parent_id_backend" that is not whole; neither
  // is kept).
  static CategoryModel fromMap(const QVariantMap& row);
  // {"id", "id_backend", "name", "content", "parent_id"}.
  QVariantMap toMap() const;

  // Every row, "name DESC".
  static QList<CategoryModel> getAll();
  // Stores a downloaded category: the row of the same server id (when it has one, not 0)
  // or else of the same name is rewritten in place, otherwise a row is added. Returns the
  // model with its local id. Throws DatabaseError.
  static CategoryModel saveIntoBackend(CategoryModel model);
};

}  // namespace categories
