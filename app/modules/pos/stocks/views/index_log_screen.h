#pragma once

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

#include "modules/pos/widgets/list_selection.h"
#include "ui/route.h"

class AppBar;
class BillActionMenu;
class BottomSheet;
class ExpandableCard;
class LogViewModel;
class PagedCardList;
class QLabel;
class QLineEdit;
class QToolButton;
class ResizableLeftMenu;

// The stock history (route "/pos-inventory-log"): the stock movements twenty at a time,
// newest first, under date headings. The status buttons filter by type; the selected one
// opens the period sheet (a day, a month range of a year, or a year). A row opens the
// product form, that variant's history or the stock correction; the search field opens
// the product list with its text.
class IndexLogScreen : public QWidget {
  Q_OBJECT
 public:
  using Clock = std::function<QDateTime()>;
  enum class BillAction { deleteAll };

  static constexpr int kSheetHeight = 350;
  static constexpr int kSearchWidth = 250;
  static constexpr int kSearchGrowMs = 200;

  explicit IndexLogScreen(RouteContext& ctx, QWidget* parent = nullptr);

  // "Now" for the period choices (tests fix it); the period state starts from it again.
  void setClock(Clock clock);

  // The period state, kept for the visit.
  QString periodKey() const { return periodKey_; }
  int filterYear() const { return filterYear_; }
  int filterMonth() const { return filterMonth_; }
  int fromMonth() const { return fromMonth_; }
  int toMonth() const { return toMonth_; }

  // A status button ("in", "out", "returned"): filters by its type, or opens the period
  // sheet when it is the selected one.
  void tapStatus(const QString& type);
  QToolButton* statusButton(const QString& type) const;
  BottomSheet* showPeriodSheet();
  // The sheet's choices; each (but the month tab's pickers) closes an open sheet.
  void chooseDay(const QString& key);  // "today", "yesterday", "this_week", "this_month", "all"
  void chooseYearInList(int year);
  void chooseFromMonth(int month);
  void chooseToMonth(int month);
  void applyMonths();
  void chooseYear(int year);

  void handleMenuAction(BillAction action);
  void setSearching(bool searching);
  bool isSearching() const { return isSearching_; }
  QLineEdit* searchField() const { return search_; }
  void submitSearch();

  const ListSelection& selection() const { return selection_; }
  void toggleSelection(int index);
  BillActionMenu* menu() const { return menu_; }
  const QList<ExpandableCard*>& cards() const;
  QList<QLabel*> headings() const;
  PagedCardList* list() const { return list_; }
  bool isOnline() const { return isOnline_; }

 private:
  QDateTime now() const { return clock_ ? clock_() : QDateTime::currentDateTime(); }
  void resetPeriod();
  void closeSheet();
  QWidget* buildSheet();
  void initSettings();
  void loadDatas(std::optional<qint64> productId = std::nullopt, std::optional<qint64> variantId = std::nullopt);
  void sync();
  void syncStatusButtons();
  ExpandableCard* buildCard(int index);
  void openForResult(const QString& route, const QVariantMap& arguments);

  LogViewModel* vm_;
  Clock clock_;
  QString periodKey_ = QStringLiteral("today");
  int filterYear_ = 0;
  int filterMonth_ = 0;
  int fromMonth_ = 0;
  int toMonth_ = 0;
  QPointer<BottomSheet> sheet_;

  AppBar* appBar_;
  BillActionMenu* menu_;
  ResizableLeftMenu* leftMenu_;
  QToolButton* openSearch_;
  QWidget* searchBox_;
  QLineEdit* search_;
  QList<QToolButton*> statusButtons_;
  // The type the status buttons were last styled for (outer none: not styled yet).
  std::optional<std::optional<QString>> styledType_;
  PagedCardList* list_;
  ListSelection selection_;
  bool isOnline_ = false;
  bool isSearching_ = false;
};
