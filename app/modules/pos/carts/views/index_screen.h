#pragma once

#include <QPointer>
#include <QSet>
#include <QWidget>
#include <optional>

#include "config/notify_back.h"
#include "modules/pos/widgets/list_selection.h"
#include "ui/route.h"

class AppBar;
class ApiGoVatViewModel;
class BackupToEmailViewModel;
class CartDetailView;
class CartModel;
class CartViewModel;
class ExpandableCard;
class ListActions;
class PagedCardList;
class PrintAllViewmodel;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class ResizableLeftMenu;

namespace carts {

// The sales list ("/pos-cart"): sales newest first, twenty a page, filtered by status,
// period, keyword and customer, with the sums of the filter, selection and deletion, the
// ledger, and every action on one sale through its detail panel.
class IndexScreen : public QWidget {
  Q_OBJECT
 public:
  explicit IndexScreen(RouteContext& ctx, QWidget* parent = nullptr);
  ~IndexScreen() override;

  // Screen state, read by tests.
  bool isOnline = false;
  bool enableTax = false;
  bool enableShippingStatus = false;
  ListSelection selection;  // local ids, server ids, selection mode
  bool showSearch = false;
  std::optional<qint64> routeCartId;
  std::optional<qint64> routeGuestId;
  bool vatHighlight = false;
  bool showStats = true;
  bool showLeftMenu = true;
  bool showItemsOnly = false;

  // The first page again with the view model's status and period, the route's customer
  // and the given keyword; then, with a route sale on it, opens and scrolls to that sale.
  void _loadDatas(const QString& keyword = QString());
  void _toggleSelection(qint64 cartId, std::optional<qint64> serverId);
  // Asks, then deletes the selection through the screen's own view model.
  void deleteSelected();
  // The note editor for one sale; a changed, trimmed text is saved.
  void _editCartNote(const CartModel& cart);
  // The line view's sheet for one loaded sale.
  void _showCartDetail(const CartModel& cart);
  // The date part ("yyyy-MM-dd") of a stored or ISO time; "" when it has none.
  static QString _onlyDate(const QString& text);
  // The title of a sale row.
  static QString cartTitle(const CartModel& cart);

  CartViewModel* viewModel() const { return vm_; }
  CartViewModel* deletionViewModel() const { return cartVM_; }
  ApiGoVatViewModel* vatViewModel() const { return apiGoVatVM_; }
  PagedCardList* list() const { return list_; }
  // The sale cards shown (line view off), in list order.
  const QList<ExpandableCard*>& cards() const;
  QLineEdit* keywordField() const { return keyword_; }
  ListActions* listActions() const { return listActions_; }
  // The note editor's text for tests: when set, the editor is not shown and answers this
  // (a null string counts as "cancel").
  std::function<QString(const QString& current)> noteEditorAnswer;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void readArguments(const QVariantMap& arguments);
  void afterFirstFrame();
  void _initSettings();
  void _backupAuto();
  void scrollToRouteCart();
  // After the view model notified: the first page anew, or the cards of a further page.
  void sync();
  // Every row anew, then (through the list's `rebuilt`) what stands around the rows.
  void rebuild();
  void rebuildChrome();
  void rebuildChips();
  void refreshSelection();
  QList<ListSelection::Ids> idsOfLoaded() const;
  QWidget* dateHeading(int index);
  void rebuildStats();
  QWidget* buildRow(int index);
  ExpandableCard* buildCard(int index);
  QWidget* buildItemsCard(const CartModel& cart);
  QWidget* buildPanel(const CartModel& cart);
  void showResult(const NotifyBack& result, bool reloadOnSuccess);
  void openSellScreen(const CartModel& cart, const QString& flag);
  void pressInvoice(const CartModel& cart);

  CartViewModel* vm_;
  BackupToEmailViewModel* backup_;
  PrintAllViewmodel* printAll_;
  ApiGoVatViewModel* apiGoVatVM_;
  CartViewModel* cartVM_;
  bool firstFrameDone_ = false;
  bool loadAfterFirstFrame_ = false;
  QString backupRecipient_, backupConfigDone_, backupConfigSent_;
  std::optional<int> backupFrequency_;

  AppBar* appBar_ = nullptr;
  QToolButton* searchToggle_ = nullptr;
  QToolButton* itemsToggle_ = nullptr;
  ListActions* listActions_ = nullptr;
  ResizableLeftMenu* leftMenu_ = nullptr;
  QWidget* chips_ = nullptr;
  QLineEdit* keyword_ = nullptr;
  PagedCardList* list_ = nullptr;
  QWidget* stats_ = nullptr;
};

}  // namespace carts
