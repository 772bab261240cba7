#pragma once

#include <QList>
#include <QWidget>

#include "modules/pos/widgets/list_selection.h"
#include "ui/route.h"

class AppBar;
class BillActionMenu;
class ExpandableCard;
class ListProductViewModel;
class QLineEdit;
class ListSearchBar;
class PagedCardList;
struct NotifyBack;

namespace products {

// The product list (route "/pos-product"): newest first, twenty at a time, with a search
// field; a card opens to show the variants with prices and stock; the menu selects and
// deletes products and opens the category and unit screens.
class IndexScreen : public QWidget {
  Q_OBJECT
 public:
  // The menu entries, in menu order (the last two only online).
  enum class BillAction { select, selectAll, deleteSelected, category, unit, dowloadToApp, uploadToServe };

  explicit IndexScreen(RouteContext& ctx, QWidget* parent = nullptr);

  const ListSelection& selection() const { return selection_; }
  QLineEdit* searchField() const { return search_; }
  const QList<ExpandableCard*>& cards() const;
  PagedCardList* list() const { return list_; }
  BillActionMenu* menu() const { return menu_; }
  bool isOnline() const { return isOnline_; }

  void handleMenuAction(BillAction action);
  void toggleSelection(int index);

 private:
  void initSettings();
  // The reload after a returned result: page 1 without a keyword; the field keeps its text.
  void reloadFirstPage();
  ExpandableCard* buildCard(int index);
  void openForResult(const QString& route, const QVariantMap& arguments, bool reloadOnSuccess);
  void deleteSelected();

  ListProductViewModel* vm_;
  AppBar* appBar_;
  BillActionMenu* menu_;
  ListSearchBar* searchBar_;
  QLineEdit* search_;
  PagedCardList* list_;
  ListSelection selection_;
  bool isOnline_ = false;
  bool enableVariantOrder_ = false;
};

}  // namespace products
