#pragma once

#include <QDateTime>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "ui/route.h"

class BottomSheet;
class CartViewModel;
class InvoiceFigures;
class QPushButton;
class QTabWidget;
class QVBoxLayout;
class ResizableLeftMenu;

namespace accountings {

// The analytics dashboard ("/pos-accounting"): tab pills over the sums of the paid sales
// (with the profit) and of the invoices, for a period chosen in the dashboard's own sheet.
// It computes nothing: the sales sums come from the sales list's view model and the
// invoice sums from the invoice list's, whose status, period and type it sets.
class IndexScreen : public QWidget {
  Q_OBJECT
 public:
  // `invoices` answers for the invoice list's view model (owned by the screen); without
  // one the invoice card stays empty.
  IndexScreen(RouteContext& ctx, std::unique_ptr<InvoiceFigures> invoices, QWidget* parent = nullptr);
  ~IndexScreen() override;

  // The screen's own state.
  QString periodKey;  // the day entry marked in the sheet; "" after a month or a year
  int year = 0;
  int month = 0;
  QString type = QStringLiteral("all");  // the radio marked in the sheet

  // The tab pills: a tap selects a tab, a tap on the selected one opens the period sheet.
  void tapTab(const QString& key);
  // The sheet's choices, as its controls make them (the sheet closes itself first).
  void chooseRadio(const QString& value);
  void chooseDay(const QString& key);  // "today", "yesterday", "this_week", "this_month", "all"
  void chooseMonth(int month);
  void chooseYear(int year);
  // Opens the period sheet and returns its content.
  QWidget* openPeriodSheet();

  QWidget* card() const { return card_; }
  CartViewModel* sales() const { return sales_; }
  InvoiceFigures* invoices() const { return invoices_.get(); }

 private:
  void open();
  QDateTime now() const;
  void rebuild();
  void rebuildTabs();
  void rebuildCard();
  void closeSheet();
  // The invoice side of a period choice.
  void invoicesTo(std::optional<int> month, std::optional<int> year, const QString& type);

  CartViewModel* sales_;
  std::unique_ptr<InvoiceFigures> invoices_;
  ResizableLeftMenu* leftMenu_;
  QWidget* tabs_;
  QWidget* card_;
  QVBoxLayout* cardBox_;
  QPointer<BottomSheet> sheet_;
};

}  // namespace accountings
