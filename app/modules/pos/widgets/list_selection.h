#pragma once

#include <QList>
#include <QSet>
#include <optional>
#include <utility>

// The selection of a list screen: the local ids and the server ids of the selected rows,
// and whether the list is in selection mode (rows show check boxes and a tap selects).
// Both sets go to the view model's deleteMultiple; `clear()` empties them after a delete.
class ListSelection {
 public:
  using Ids = std::pair<std::optional<qint64>, std::optional<qint64>>;  // local id, server id

  QSet<qint64> selectedIds;
  QSet<qint64> selectedBackendIds;
  bool isSelectionMode = false;

  bool isSelected(std::optional<qint64> id) const { return id && selectedIds.contains(*id); }

  // Selects a row that is not selected (selection mode on), deselects one that is (and
  // leaves selection mode when nothing stays selected). A row never uploaded has no
  // server id and is selected by its local id alone; a row without a local id is ignored.
  void toggle(std::optional<qint64> id, std::optional<qint64> idBackend);
  // The menu's "select": selection mode on, nothing selected.
  void startSelecting();
  // The menu's "select_all": selection mode on, every row given (those loaded so far).
  void selectAll(const QList<Ids>& rows);
  template <typename Rows, typename IdsOf>
  void selectAll(const Rows& rows, IdsOf idsOf) {
    QList<Ids> ids;
    for (const auto& row : rows) ids << idsOf(row);
    selectAll(ids);
  }
  // After a delete: both sets emptied, selection mode off.
  void clear();

  // The sets as sorted lists, for deleteMultiple.
  QList<qint64> ids() const;
  QList<qint64> backendIds() const;
};
