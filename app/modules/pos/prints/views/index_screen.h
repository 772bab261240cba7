#pragma once

#include <QList>
#include <QWidget>

#include "modules/pos/widgets/list_selection.h"
#include "ui/route.h"

class BillActionMenu;
class ButtonActionScanBluetooth;
class ButtonActionWindows;
class ExpandableCard;
class ListPrintViewModel;
class PagedCardList;
class QLineEdit;
class QWidget;

namespace prints {

// The template list (route "/pos-print"): the printer row, the templates page by page
// with a name search, selection and delete, an edit panel per template, and the
// creation sheet (a label template, a receipt template, or the samples).
class IndexScreen : public QWidget {
  Q_OBJECT
 public:
  enum class BillAction { select, selectAll, deleteSelected };

  explicit IndexScreen(RouteContext& ctx, QWidget* parent = nullptr);

  QLineEdit* searchField() const { return search_; }
  PagedCardList* list() const { return list_; }
  const QList<ExpandableCard*>& cards() const;
  const ListSelection& selection() const { return selection_; }
  BillActionMenu* menu() const { return menu_; }
  bool isOnline() const { return isOnline_; }

  void handleMenuAction(BillAction action);
  void toggleSelection(int index);
  // The creation sheet; returns its content.
  QWidget* openCreateSheet();
  void generateSamples();
  // "W x H mm", empty when a side is missing or below 1.
  static QString sizeText(const std::optional<qint64>& width, const std::optional<qint64>& height);

 private:
  void initSettings();
  void redraw();
  ExpandableCard* buildCard(int index);
  void openEditor(const QVariantMap& arguments);
  void deleteSelected();
  void reload();

  ListPrintViewModel* vm_;
  BillActionMenu* menu_;
  QLineEdit* search_;
  PagedCardList* list_;
  ListSelection selection_;
  bool isOnline_ = false;
};

}  // namespace prints
