#pragma once

#include <QList>
#include <QWidget>

#include "modules/pos/delivery/models/delivery_model.h"
#include "modules/pos/widgets/list_selection.h"
#include "ui/route.h"

class BillActionMenu;
class DeliveryViewModel;
class ExpandableCard;
class ListActions;
class QLineEdit;
class ListSearchBar;
class PagedCardList;

namespace delivery {

// The carrier list ("/pos-delivery"): the newest carriers with their description and
// default mark, narrowed by the search text; a tap opens a carrier in the form, and the
// selected carriers can be deleted.
class IndexScreen : public QWidget {
  Q_OBJECT
 public:
  explicit IndexScreen(RouteContext& ctx, QWidget* parent = nullptr);

  const ListSelection& selection() const { return selection_; }
  ListActions* listActions() const { return actions_; }
  QLineEdit* searchField() const { return search_; }
  const QList<ExpandableCard*>& cards() const;

  void toggleSelection(int index);
  // Opens the form for a new carrier (none) or the given one; reloads on a saved answer.
  void openForm(const std::optional<DeliveryModel>& carrier);
  void deleteSelected();

 private:
  void rebuild();
  ExpandableCard* buildCard(int index);

  DeliveryViewModel* vm_;
  ListActions* actions_;
  ListSearchBar* searchBar_;
  QLineEdit* search_;
  PagedCardList* list_;
  QList<DeliveryModel> shown_;
  ListSelection selection_;
};

}  // namespace delivery
