#pragma once

#include <QList>
#include <QWidget>

#include "modules/pos/widgets/list_selection.h"
#include "ui/route.h"

class AppBar;
class BillActionMenu;
class ExpandableCard;
class GuestViewModel;
class QLineEdit;
class ListSearchBar;
class PagedCardList;
class QScrollArea;

namespace guest {

// The customer list (route "/pos-guest"): newest first, twenty at a time as the list is
// scrolled, narrowed by the search field once typing pauses; a card opens to show the
// customer's details with buttons to their sales and to the form; the eye button opens
// the detail sheet; the menu selects and deletes customers.
class IndexScreen : public QWidget {
  Q_OBJECT
 public:
  // The menu entries, in menu order (the last one only online, without action).
  enum class BillAction { select, selectAll, deleteSelected, sync };

  explicit IndexScreen(RouteContext& ctx, QWidget* parent = nullptr);

  const ListSelection& selection() const { return selection_; }
  QLineEdit* searchField() const { return search_; }
  QScrollArea* scrollArea() const;
  PagedCardList* list() const { return list_; }
  const QList<ExpandableCard*>& cards() const;
  BillActionMenu* menu() const { return menu_; }

  void handleMenuAction(BillAction action);
  void toggleSelection(int index);

 private:
  void initSettings();
  void reloadFirstPage();
  ExpandableCard* buildCard(int index);
  void openForm(const QVariantMap& arguments);
  void deleteSelected();

  GuestViewModel* vm_;
  AppBar* appBar_;
  BillActionMenu* menu_;
  ListSearchBar* searchBar_;
  QLineEdit* search_;
  PagedCardList* list_;
  ListSelection selection_;
  bool isOnline_ = false;
};

}  // namespace guest
