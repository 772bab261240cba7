#pragma once

#include <QWidget>
#include <functional>

class MonthComboBox;
class QComboBox;
class QPushButton;

namespace bills {

// The invoice list's period sheet: a year (this one and the nine before it) and a range
// of months. Choosing a from-month raises the to-month to it; "Áp dụng" hands the choice
// to `onApply` and closes the sheet.
class BillPeriodSheet : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kHeight = 350;
  using OnApply = std::function<void(int fromMonth, int toMonth, int year)>;

  BillPeriodSheet(int year, int fromMonth, int toMonth, int currentYear, OnApply onApply, QWidget* parent = nullptr);

  // Opens the sheet over the window of `context`.
  static BillPeriodSheet* show(QWidget* context, int year, int fromMonth, int toMonth, OnApply onApply);

  int year() const { return year_; }
  int fromMonth() const { return fromMonth_; }
  int toMonth() const { return toMonth_; }
  QComboBox* yearBox() const { return years_; }
  MonthComboBox* fromBox() const { return from_; }
  MonthComboBox* toBox() const { return to_; }
  QPushButton* applyButton() const { return apply_; }

 Q_SIGNALS:
  void applied();

 private:
  int year_;
  int fromMonth_;
  int toMonth_;
  OnApply onApply_;
  QComboBox* years_;
  MonthComboBox* from_;
  MonthComboBox* to_;
  QPushButton* apply_;
};

}  // namespace bills
