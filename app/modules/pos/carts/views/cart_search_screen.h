#pragma once

#include <QSet>
#include <QWidget>

#include "ui/route.h"

class CartItemViewModel;
class QLineEdit;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

// The sale-line search ("/pos-cart-search"): sale lines by keyword, a hundred a page;
// the title of a line opens its sale's sheet. The route's argument is the keyword text
// under "keyword".
class CartSearchScreen : public QWidget {
  Q_OBJECT
 public:
  explicit CartSearchScreen(RouteContext& ctx, QWidget* parent = nullptr);

  bool isOnline = false;
  bool enableTax = false;
  bool showSearch = false;
  bool isSelectionMode = false;
  QSet<qint64> selectedIds;

  void _loadDatas(const QString& keyword = QString());
  void _toggleSelection(qint64 lineId);
  // The search sheet of one sale, loaded by its id.
  void _showCartDetail(qint64 cartId);
  // Submitting the search field: a text that is not blank is searched as typed.
  void submit();

  CartItemViewModel* viewModel() const { return vm_; }
  QLineEdit* searchField() const { return field_; }
  QToolButton* menuButton() const { return menu_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void afterFirstFrame();
  void rebuild();

  CartItemViewModel* vm_;
  QString routeKeyword_;
  bool firstFrameDone_ = false;
  QSet<qint64> expanded_;
  QToolButton* menu_ = nullptr;
  QWidget* searchBox_ = nullptr;
  QToolButton* openSearch_ = nullptr;
  QLineEdit* field_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QWidget* rows_ = nullptr;
  QVBoxLayout* rowsLayout_ = nullptr;
};
