#include "modules/categories/viewmodels/category_menu_view_model.h"

#include <QDebug>
#include <QHash>
#include <QSet>

#include "config/database_helper.h"
#include "modules/categories/models/category_model.h"

namespace categories {

namespace {
qint64 expansionKey(const QVariant& idBackend) { return idBackend.isNull() ? 0 : idBackend.toLongLong(); }

struct TreeIndex {
  QList<CategoryModel> rows;
  QHash<qint64, QList<int>> children;  // local id -> row indexes, in row order
};

// Built from the roots down: a row is reached only through its parents, so rows on a
// parent cycle (which has no root) are never reached, and `placed` keeps any row from
// being placed twice.
QVariantMap node(const TreeIndex& index, int row, QSet<qint64>& placed) {
  const CategoryModel& model = index.rows[row];
  QVariantList children;
  if (model.id) {
    for (int child : index.children.value(*model.id)) {
      const CategoryModel& c = index.rows[child];
      if (!c.id || placed.contains(*c.id)) continue;
      placed.insert(*c.id);
      children.append(node(index, child, placed));
    }
  }
  QVariantMap map = model.toMap();
  map.insert(QStringLiteral("children"), children);
  return map;
}
}  // namespace

QVariantList CategoryMenuViewModel::buildCategoryTree() {
  TreeIndex index;
  index.rows = CategoryModel::getAll();
  QList<int> roots;
  for (int i = 0; i < index.rows.size(); ++i) {
    const CategoryModel& model = index.rows[i];
    if (!RecordValue::hasId(model.parentId))
      roots.append(i);
    else if (model.parentId != model.id)
      index.children[*model.parentId].append(i);
  }
  QSet<qint64> placed;
  QVariantList tree;
  for (int root : roots) {
    const CategoryModel& model = index.rows[root];
    if (model.id) {
      if (placed.contains(*model.id)) continue;
      placed.insert(*model.id);
    }
    tree.append(node(index, root, placed));
  }
  return tree;
}

void CategoryMenuViewModel::loadCategories() {
  if (isLoading()) return;
  BusyGuard busy(this);
  try {
    categories = buildCategoryTree();
  } catch (const DatabaseError& e) {
    qDebug().noquote() << QStringLiteral("❌ Lỗi buildCategoryTree: ") + e.text();
  }
}

bool CategoryMenuViewModel::isExpanded(const QVariant& idBackend) const {
  return expanded.value(expansionKey(idBackend), false);
}

void CategoryMenuViewModel::toggleExpanded(const QVariant& idBackend) {
  expanded[expansionKey(idBackend)] = !isExpanded(idBackend);
  safeNotify();
}

}  // namespace categories
