#pragma once

#include <QMap>
#include <QVariant>
#include <QVariantList>

#include "config/view_model.h"

namespace categories {

// The category tree of the community menu and which branches are open.
class CategoryMenuViewModel : public ViewModel {
  Q_OBJECT
 public:
  using ViewModel::ViewModel;

  // Root nodes: maps {"id", "id_backend", "name", "content", "parent_id", "children"}.
  QVariantList categories;
  // Open flags by a category's SERVER id (0 for those without one).
  QMap<qint64, bool> expanded;

  // Rebuilds the tree; ignored while a build runs; an error keeps the old tree.
  void loadCategories();
  // Roots and children in descending name order. A node whose parent row is missing, or
  // whose parents run in a circle (two id-less categories of one name share a row), is
  // placed nowhere; every node is placed at most once. Throws DatabaseError.
  static QVariantList buildCategoryTree();

  bool isExpanded(const QVariant& idBackend) const;
  void toggleExpanded(const QVariant& idBackend);
  void setLastClickedCategory(const QVariant&) { safeNotify(); }
};

}  // namespace categories
