/*
 * Keeps the local and server id sets of a list selection together and turns selection mode on and
 * off with them. ids() and backendIds() return sorted copies of the sets.
 */
#include "modules/pos/widgets/list_selection.h"

#include <algorithm>

void ListSelection::toggle(std::optional<qint64> id, std::optional<qint64> idBackend) {
  if (!id) return;
  if (selectedIds.contains(*id)) {
    selectedIds.remove(*id);
    if (idBackend) selectedBackendIds.remove(*idBackend);
    if (selectedIds.isEmpty()) isSelectionMode = false;
  } else {
    selectedIds.insert(*id);
    if (idBackend) selectedBackendIds.insert(*idBackend);
    isSelectionMode = true;
  }
}

void ListSelection::startSelecting() {
  isSelectionMode = true;
  selectedIds.clear();
  selectedBackendIds.clear();
}

void ListSelection::selectAll(const QList<Ids>& rows) {
  startSelecting();
  for (const Ids& row : rows) {
    // A row without a local id is skipped along with its server id, as toggle does.
    if (!row.first) continue;
    selectedIds.insert(*row.first);
    if (row.second) selectedBackendIds.insert(*row.second);
  }
}

void ListSelection::clear() {
  selectedIds.clear();
  selectedBackendIds.clear();
  isSelectionMode = false;
}

namespace {
QList<qint64> sorted(const QSet<qint64>& set) {
  QList<qint64> list(set.begin(), set.end());
  // QSet iteration order is unspecified, so sorting makes equal sets give equal lists.
  std::sort(list.begin(), list.end());
  return list;
}
}  // namespace

QList<qint64> ListSelection::ids() const { return sorted(selectedIds); }
QList<qint64> ListSelection::backendIds() const { return sorted(selectedBackendIds); }
