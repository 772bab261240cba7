/*
 * Drives TimeFilterPicker against targets that record the calls it makes, using a fixed clock so
 * that every day, month and year choice maps to known values. Each choice becomes one call on the
 * target, written down as a line naming the call and its arguments. The day list is tested through
 * the bottom-sheet form opened over a window, which must close after a pick. The month and year
 * tabs are tested on a picker built directly and driven through its choose and apply methods. The
 * last slot deletes a QObject target between building a picker and choosing, and expects no call.
 */
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "modules/pos/widgets/time_filter_picker.h"
#include "support/test_env.h"
#include "support/test_registry.h"
#include "ui/bottom_sheet.h"

namespace {
// Records the calls the sheet makes, one line each.
class RecordingTarget : public TimeFilterTarget {
 public:
  // One formatted line per call, in call order.
  QStringList calls;
  // An absent month or year prints as "-", so the expected lines show which arguments were left
  // unset.
  static QString opt(std::optional<int> v) { return v ? QString::number(*v) : QStringLiteral("-"); }
  void setTimeFilter(const QString& date, std::optional<int> month, std::optional<int> year) override {
    // Only a null date string prints as "-"; an empty one that is not null would print nothing.
    calls << QStringLiteral("day %1 %2 %3").arg(date.isNull() ? QStringLiteral("-") : date, opt(month), opt(year));
  }
  void setTimeFilterRange(int fromMonth, int toMonth, int year) override {
    calls << QStringLiteral("range %1 %2 %3").arg(fromMonth).arg(toMonth).arg(year);
  }
  void setTimeFilterDates(const QDate& from, const QDate& to) override {
    calls << QStringLiteral("dates %1 %2").arg(from.toString(Qt::ISODate), to.toString(Qt::ISODate));
  }
};

// A view-model target; counts the calls it receives in a counter that outlives it.
class ObjectTarget : public QObject, public RecordingTarget {
 public:
  // The counter belongs to the caller, so it can still be read after this target is deleted.
  explicit ObjectTarget(int* calls) : calls_(calls) {}
  // Only the day call is overridden, because it is the one the deletion test makes; it counts
  // instead of recording.
  void setTimeFilter(const QString&, std::optional<int>, std::optional<int>) override { ++*calls_; }

 private:
  int* calls_;
};

// Friday, the first of March 2024.
QDateTime fixedNow() { return QDateTime(QDate(2024, 3, 1), QTime(9, 30)); }
}  // namespace

class TimeFilterPickerTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void dayEntries_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("call");
    // Rows index the day list from the top: today, yesterday, this week, this month, all.
    QTest::newRow("today") << 0 << "day 2024-03-01 - -";
    QTest::newRow("yesterday on the first") << 1 << "day 2024-02-29 - -";
    // This week is sent as a date range from its Monday to today, rather than as a single day.
    QTest::newRow("this week, Monday to today") << 2 << "dates 2024-02-26 2024-03-01";
    // This month sends no date, only the clock's month and year.
    QTest::newRow("this month") << 3 << "day - 3 2024";
    QTest::newRow("all") << 4 << "day - - -";
  }
  void dayEntries() {
    QFETCH(int, row);
    QFETCH(QString, call);
    TestEnv env;
    QWidget window;
    window.resize(700, 600);
    window.show();
    RecordingTarget target;
    // show opens the picker in a bottom sheet over the window and uses fixedNow as its clock.
    TimeFilterPicker* picker = TimeFilterPicker::show(&window, "search", &target, fixedNow);
    QVERIFY(BottomSheet::openIn(&window));
    auto* list = picker->findChild<QListWidget*>();
    QListWidgetItem* item = list->item(row);
    // A real click on the row's centre goes through the list's own click handling.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    QCOMPARE(target.calls, QStringList{call});
    // The sheet closes later than the call, so the check retries until it is gone.
    QTRY_VERIFY(!BottomSheet::openIn(&window));
  }

  void monthRangeMovesTheEndAndKeepsAReversedChoice() {
    TestEnv env;
    RecordingTarget target;
    TimeFilterPicker picker("search", &target, fixedNow);
    QCOMPARE(picker.findChild<QPushButton*>("timeFilterApply")->text(), QStringLiteral("Áp dụng"));
    // A from-month past the current to-month pulls the to-month along, so 3..5 followed by from 7
    // gives 7..7. A to-month before the from-month is kept as a reversed range, 7..1.
    picker.chooseFromMonth(3);
    picker.chooseToMonth(5);
    picker.chooseFromMonth(7);
    QCOMPARE(picker.toMonth(), 7);
    picker.chooseToMonth(1);
    QCOMPARE(picker.fromMonth(), 7);
    // The year comes from the list rather than from the clock.
    picker.chooseYearInList(2021);
    QTest::mouseClick(picker.findChild<QPushButton*>("timeFilterApply"), Qt::LeftButton);
    QCOMPARE(target.calls, QStringList{"range 7 1 2021"});
    // One call per opening.
    picker.applyMonths();
    QCOMPARE(target.calls.size(), 1);
  }

  void untouchedMonthTabAndPrintMode() {
    TestEnv env;
    RecordingTarget target;
    TimeFilterPicker picker("print", &target, fixedNow);
    QCOMPARE(picker.findChild<QPushButton*>("timeFilterApply")->text(), QStringLiteral("In"));
    // The first combo box holds ten years, newest first: the clock's year down to nine years
    // before it.
    auto* years = picker.findChildren<QComboBox*>().first();
    QCOMPARE(years->count(), 10);
    QCOMPARE(years->itemText(0), QStringLiteral("2024"));
    QCOMPARE(years->itemText(9), QStringLiteral("2015"));
    // With the month tab untouched, apply sends the clock's month as both ends of the range, in
    // the clock's year.
    picker.applyMonths();
    QCOMPARE(target.calls, QStringList{"range 3 3 2024"});
  }

  void yearTabSelectsTheWholeYear() {
    TestEnv env;
    RecordingTarget target;
    TimeFilterPicker picker("search", &target, fixedNow);
    // Two radios: this year, checked at the start, and the year before.
    const auto radios = picker.findChildren<QRadioButton*>();
    QCOMPARE(radios.size(), 2);
    QVERIFY(radios[0]->isChecked());
    QCOMPARE(radios[1]->text(), QStringLiteral("Năm 2023"));
    // Clicking a year radio applies it at once and sends only the year.
    radios[1]->click();
    QCOMPARE(target.calls, QStringList{"day - - 2023"});
  }

  void targetGoneBeforeTheChoiceIsNotCalled() {
    TestEnv env;
    int calls = 0;
    // The slot deletes the target itself further down.
    auto* target = new ObjectTarget(&calls);
    TimeFilterPicker picker("search", target, fixedNow);
    picker.chooseDay("today");
    QCOMPARE(calls, 1);
    // This picker is built while the target still exists. The target is then deleted before the
    // choice, so the count must stay at one.
    TimeFilterPicker later("search", target, fixedNow);
    delete target;
    later.chooseDay("all");
    QCOMPARE(calls, 1);
  }
};

POS_TEST(TimeFilterPickerTest)
#include "time_filter_picker_test.moc"
