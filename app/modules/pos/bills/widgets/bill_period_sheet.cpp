/*
 * Builds the invoice list's period sheet: one "month" tab holding a year box, from and to month
 * boxes and an apply button. The widget keeps its own year and months, updated from each box's
 * signal rather than read back when applying. Applying emits `applied` and then calls `onApply`;
 * `show` connects `applied` to closing the bottom sheet that hosts the widget.
 */
#include "modules/pos/bills/widgets/bill_period_sheet.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "config/translations.h"
#include "modules/pos/widgets/month_combo_box.h"
#include "ui/app_icons.h"
#include "ui/bottom_sheet.h"

namespace bills {

BillPeriodSheet::BillPeriodSheet(int year, int fromMonth, int toMonth, int currentYear, OnApply onApply, QWidget* parent)
    : QWidget(parent), year_(year), fromMonth_(fromMonth), toMonth_(toMonth), onApply_(std::move(onApply)) {
  setObjectName(QStringLiteral("billPeriodSheet"));
  setFixedHeight(kHeight);
  auto* root = new QVBoxLayout(this);
  auto* tabs = new QTabWidget(this);
  auto* months = new QWidget(tabs);
  auto* grid = new QGridLayout(months);
  years_ = new QComboBox(months);
  years_->setObjectName(QStringLiteral("yearComboBox"));
  // Items run from currentYear down to currentYear - 9, newest first, each carrying its year as
  // item data.
  for (int y = currentYear; y > currentYear - 10; --y) years_->addItem(QString::number(y), y);
  // findData gives -1 for a year outside that list, and qMax then selects the first item (the
  // current year); year_ keeps the passed year until an item is activated.
  years_->setCurrentIndex(qMax(0, years_->findData(year_)));
  grid->addWidget(years_, 0, 0, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Từ tháng"), months), 1, 0);
  grid->addWidget(new QLabel(QStringLiteral("Đến tháng"), months), 1, 1);
  from_ = new MonthComboBox(months);
  from_->setObjectName(QStringLiteral("fromMonthComboBox"));
  from_->setMonth(fromMonth_);
  to_ = new MonthComboBox(months);
  to_->setObjectName(QStringLiteral("toMonthComboBox"));
  to_->setMonth(toMonth_);
  grid->addWidget(from_, 2, 0);
  grid->addWidget(to_, 2, 1);
  apply_ = new QPushButton(AppIcons::icon(AppIcon::Filter, Qt::white), QStringLiteral("Áp dụng"), months);
  apply_->setObjectName(QStringLiteral("periodApplyButton"));
  apply_->setStyleSheet(
      QStringLiteral("QPushButton { background: #1976d2; color: white; padding: 10px; border-radius: 6px; }"));
  grid->addWidget(apply_, 3, 0, 1, 2);
  grid->setRowStretch(4, 1);
  tabs->addTab(months, translate(QStringLiteral("month")));
  root->addWidget(tabs);

  // activated fires only on a user's choice, so setting the index above does not change year_.
  connect(years_, &QComboBox::activated, this, [this](int index) { year_ = years_->itemData(index).toInt(); });
  // With to at 3, choosing 5 as from sets both to 5; choosing a from below to leaves to unchanged.
  connect(from_, &MonthComboBox::monthChosen, this, [this](int month) {
    fromMonth_ = month;
    if (toMonth_ < month) {
      toMonth_ = month;
      to_->setMonth(month);
    }
  });
  connect(to_, &MonthComboBox::monthChosen, this, [this](int month) { toMonth_ = month; });
  // applied is emitted before onApply, so the host's close, connected in show, runs first.
  connect(apply_, &QPushButton::clicked, this, [this] {
    Q_EMIT applied();
    if (onApply_) onApply_(fromMonth_, toMonth_, year_);
  });
}

BillPeriodSheet* BillPeriodSheet::show(QWidget* context, int year, int fromMonth, int toMonth, OnApply onApply) {
  auto* sheet = new BillPeriodSheet(year, fromMonth, toMonth, QDate::currentDate().year(), std::move(onApply));
  BottomSheet* host = BottomSheet::show(context, sheet);
  // Ties the host's lifetime on screen to the apply button; the back path of the host is its own.
  connect(sheet, &BillPeriodSheet::applied, host, &QWidget::close);
  return sheet;
}

}  // namespace bills
