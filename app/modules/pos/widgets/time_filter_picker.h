#pragma once

#include <QDateTime>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "config/time_filter_target.h"

class QComboBox;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;

// The period filter sheet of the list screens: a day preset, a range of months of a
// year, or a year. It closes itself first, then calls its target once; dismissing it
// calls nothing. Nothing is remembered between openings.
//
//   TimeFilterPicker::show(this, "search", cartViewModel);
class TimeFilterPicker : public QWidget {
  Q_OBJECT
 public:
  using Clock = std::function<QDateTime()>;

  // Opens the sheet over the window of `context`. `mode` "print" labels the month tab's
  // button "print", any other mode "apply". `clock` gives "now" (tests fix it).
  static TimeFilterPicker* show(QWidget* context, const QString& mode, TimeFilterTarget* target, Clock clock = {});

  TimeFilterPicker(const QString& mode, TimeFilterTarget* target, Clock clock = {}, QWidget* parent = nullptr);

  int selectedYear() const { return selectedYear_; }
  int fromMonth() const { return fromMonth_; }
  int toMonth() const { return toMonth_; }

  // The user's choices, as the controls make them.
  void chooseDay(const QString& key);  // "today", "yesterday", "this_week", "this_month", "all"
  void chooseYearInList(int year);     // the year drop-down of the month tab
  void chooseFromMonth(int month);
  void chooseToMonth(int month);
  void applyMonths();
  void chooseYear(int year);  // the year tab

  QTabWidget* tabs() const { return tabs_; }

 Q_SIGNALS:
  // The user decided; the sheet closes on it.
  void decided();

 private:
  QDateTime now() const { return clock_ ? clock_() : QDateTime::currentDateTime(); }
  // Closes the sheet and runs the call on the target, when the target still exists.
  void decide(const std::function<void(TimeFilterTarget*)>& call);
  void syncControls();

  QString mode_;
  TimeFilterTarget* target_;
  QPointer<QObject> targetObject_;
  bool targetIsObject_;
  Clock clock_;
  bool decided_ = false;
  int selectedYear_;
  int fromMonth_;
  int toMonth_;

  QTabWidget* tabs_;
  QListWidget* days_;
  QComboBox* years_;
  QComboBox* from_;
  QComboBox* to_;
  QPushButton* apply_;
  QRadioButton* thisYear_;
  QRadioButton* lastYear_;
};
