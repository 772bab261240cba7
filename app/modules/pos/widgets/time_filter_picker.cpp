/*
 * Builds a three-tab sheet for picking a period: a list of day presets, a year with a from/to
 * month range and an apply button, and two radio buttons for this year and last year. The
 * constructor seeds the selected year and both months from the clock. Each control's handler
 * updates that state and then calls syncControls, so every widget shows it again. A day preset,
 * the apply button or a year radio leads into decide, which emits decided (closing the sheet that
 * show wired up) before passing one call to the target; after the first decision, later ones are
 * ignored.
 */
#include "modules/pos/widgets/time_filter_picker.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "config/translations.h"
#include "modules/pos/widgets/month_combo_box.h"
#include "ui/app_icons.h"
#include "ui/bottom_sheet.h"

// The sheet is closed through the decided signal, so decide closes it before the target is called;
// a sheet dismissed without a choice never emits it.
TimeFilterPicker* TimeFilterPicker::show(QWidget* context, const QString& mode, TimeFilterTarget* target, Clock clock) {
  auto* picker = new TimeFilterPicker(mode, target, std::move(clock));
  BottomSheet* sheet = BottomSheet::show(context, picker);
  connect(picker, &TimeFilterPicker::decided, sheet, &QWidget::close);
  return picker;
}

TimeFilterPicker::TimeFilterPicker(const QString& mode, TimeFilterTarget* target, Clock clock, QWidget* parent)
    : QWidget(parent), mode_(mode), target_(target), targetObject_(dynamic_cast<QObject*>(target)),
      targetIsObject_(targetObject_ != nullptr), clock_(std::move(clock)) {
  setObjectName(QStringLiteral("timeFilterPicker"));
  // now() uses the injected clock when one is given, so a fixed clock fixes the initial year and
  // months as well as every preset.
  const QDate today = now().date();
  selectedYear_ = today.year();
  fromMonth_ = toMonth_ = today.month();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  tabs_ = new QTabWidget(this);
  layout->addWidget(tabs_);

  // Day presets.
  days_ = new QListWidget(tabs_);
  // Each item keeps its untranslated key in Qt::UserRole, so chooseDay matches the keys rather
  // than the translated labels shown.
  for (const char* key : {"today", "yesterday", "this_week", "this_month", "all"}) {
    auto* item = new QListWidgetItem(translate(QLatin1String(key)), days_);
    item->setData(Qt::UserRole, QLatin1String(key));
  }
  connect(days_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { chooseDay(item->data(Qt::UserRole).toString()); });
  tabs_->addTab(days_, translate(QStringLiteral("day")));

  // A range of months within a year.
  auto* months = new QWidget(tabs_);
  auto* grid = new QGridLayout(months);
  years_ = new QComboBox(months);
  // Ten years, newest first: with current year Y the items are Y, Y-1, down to Y-9, each carrying
  // its year as item data for findData and itemData.
  for (int y = today.year(); y > today.year() - 10; --y) years_->addItem(QString::number(y), y);
  grid->addWidget(years_, 0, 0, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Từ tháng"), months), 1, 0);
  grid->addWidget(new QLabel(QStringLiteral("Đến tháng"), months), 1, 1);
  auto* from = new MonthComboBox(months);
  auto* to = new MonthComboBox(months);
  from_ = from;
  to_ = to;
  grid->addWidget(from_, 2, 0);
  grid->addWidget(to_, 2, 1);
  const bool print = mode_ == QLatin1String("print");
  apply_ = new QPushButton(AppIcons::icon(print ? AppIcon::Printer : AppIcon::Filter, Qt::white),
                           translate(print ? QStringLiteral("print") : QStringLiteral("apply")), months);
  apply_->setObjectName(QStringLiteral("timeFilterApply"));
  apply_->setStyleSheet(QStringLiteral("QPushButton { background: palette(highlight); color: white; padding: 10px; border-radius: 6px; }"));
  grid->addWidget(apply_, 3, 0, 1, 2);
  grid->setRowStretch(4, 1);
  // activated fires only on user interaction, so the setCurrentIndex calls in syncControls do not
  // loop back into this handler.
  connect(years_, &QComboBox::activated, this, [this](int i) { chooseYearInList(years_->itemData(i).toInt()); });
  connect(from, &MonthComboBox::monthChosen, this, &TimeFilterPicker::chooseFromMonth);
  connect(to, &MonthComboBox::monthChosen, this, &TimeFilterPicker::chooseToMonth);
  connect(apply_, &QPushButton::clicked, this, &TimeFilterPicker::applyMonths);
  tabs_->addTab(months, translate(QStringLiteral("month")));

  // A whole year: this one or the one before.
  auto* years = new QWidget(tabs_);
  auto* column = new QVBoxLayout(years);
  thisYear_ = new QRadioButton(QStringLiteral("Năm %1").arg(today.year()), years);
  lastYear_ = new QRadioButton(QStringLiteral("Năm %1").arg(today.year() - 1), years);
  column->addWidget(thisYear_);
  column->addWidget(lastYear_);
  column->addStretch();
  // The year is captured when the sheet is built, which matches the radio text that syncControls
  // compares against.
  connect(thisYear_, &QRadioButton::clicked, this, [this, y = today.year()] { chooseYear(y); });
  connect(lastYear_, &QRadioButton::clicked, this, [this, y = today.year() - 1] { chooseYear(y); });
  tabs_->addTab(years, translate(QStringLiteral("year")));

  syncControls();
}

void TimeFilterPicker::syncControls() {
  // findData gives -1 for a year not in the list, which leaves the combo with no current item.
  years_->setCurrentIndex(years_->findData(selectedYear_));
  // Months 1 to 12 map to indexes 0 to 11.
  from_->setCurrentIndex(fromMonth_ - 1);
  to_->setCurrentIndex(toMonth_ - 1);
  // Radio buttons in one parent are exclusive; neither is marked for another year.
  thisYear_->setAutoExclusive(false);
  lastYear_->setAutoExclusive(false);
  // A button is marked only when its label ends with the digits of selectedYear_, so after a list
  // year other than the two shown, both end up unchecked.
  thisYear_->setChecked(thisYear_->text().endsWith(QString::number(selectedYear_)));
  lastYear_->setChecked(lastYear_->text().endsWith(QString::number(selectedYear_)));
  thisYear_->setAutoExclusive(true);
  lastYear_->setAutoExclusive(true);
}

void TimeFilterPicker::decide(const std::function<void(TimeFilterTarget*)>& call) {
  // Only the first decision counts; a second click while the sheet is closing reaches neither the
  // signal nor the target.
  if (decided_) return;
  decided_ = true;
  Q_EMIT decided();
  // A target that is an object and has gone in the meantime is not called (whether it
  // is an object was settled at opening: a deleted target must not be looked into).
  if (!target_ || (targetIsObject_ && !targetObject_)) return;
  call(target_);
}

void TimeFilterPicker::chooseDay(const QString& key) {
  const QDateTime moment = now();
  const QDate today = moment.date();
  // A key outside the five known ones matches no branch, so nothing is decided and the sheet stays
  // open.
  if (key == QLatin1String("today")) {
    const QString date = today.toString(QStringLiteral("yyyy-MM-dd"));
    decide([date](TimeFilterTarget* t) { t->setTimeFilter(date, std::nullopt, std::nullopt); });
  } else if (key == QLatin1String("yesterday")) {
    // The date 24 hours before the current moment, formatted like today's.
    const QString date = moment.addSecs(-24 * 3600).date().toString(QStringLiteral("yyyy-MM-dd"));
    decide([date](TimeFilterTarget* t) { t->setTimeFilter(date, std::nullopt, std::nullopt); });
  } else if (key == QLatin1String("this_week")) {
    // dayOfWeek runs from 1 (Monday) to 7 (Sunday): on a Wednesday, 3, this adds -2; on a Sunday,
    // 7, it adds -6, so the range starts on that week's Monday and ends today.
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    decide([monday, today](TimeFilterTarget* t) { t->setTimeFilterDates(monday, today); });
  } else if (key == QLatin1String("this_month")) {
    // The date is left empty and today's month and year are passed instead.
    decide([today](TimeFilterTarget* t) { t->setTimeFilter(QString(), today.month(), today.year()); });
  } else if (key == QLatin1String("all")) {
    // No date, month or year is passed.
    decide([](TimeFilterTarget* t) { t->setTimeFilter(QString(), std::nullopt, std::nullopt); });
  }
}

void TimeFilterPicker::chooseYearInList(int year) {
  selectedYear_ = year;
  syncControls();
}

void TimeFilterPicker::chooseFromMonth(int month) {
  if (month < 1 || month > 12) return;
  fromMonth_ = month;
  // The end month is pushed forward so the range does not start after it: with from 3 and to 5,
  // choosing 8 as the start makes both 8.
  if (toMonth_ < month) toMonth_ = month;
  syncControls();
}

void TimeFilterPicker::chooseToMonth(int month) {
  if (month < 1 || month > 12) return;
  // A range that runs backwards is left to the target to put in order.
  toMonth_ = month;
  syncControls();
}

void TimeFilterPicker::applyMonths() {
  // The values are copied now, so the call carries the range as it stood when the button was
  // pressed.
  const int from = fromMonth_, to = toMonth_, year = selectedYear_;
  decide([from, to, year](TimeFilterTarget* t) { t->setTimeFilterRange(from, to, year); });
}

void TimeFilterPicker::chooseYear(int year) {
  // selectedYear_ is updated and the controls are synced before decide, which then closes the
  // sheet.
  selectedYear_ = year;
  syncControls();
  // The whole year: no month.
  decide([year](TimeFilterTarget* t) { t->setTimeFilter(QString(), std::nullopt, year); });
}
