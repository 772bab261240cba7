#pragma once

#include "modules/pos/accountings/viewmodels/accounting_view_model.h"
#include "modules/pos/bills/viewmodels/bill_view_model.h"

// The invoice register's list view model as the dashboard's invoice figures. The view
// model keeps its shown period when a call leaves out month or year, so the figures name
// their period only while it holds a month and a year (or a range).
class BillInvoiceFigures : public InvoiceFigures {
 public:
  explicit BillInvoiceFigures(BillViewModel* vm) : vm_(vm) {}

  ViewModel* notifier() const override { return vm_; }
  void loadDatas() override { vm_->loadDatas(); }
  void setTimeFilter(std::optional<int> month, std::optional<int> year, const QString& type) override {
    vm_->setTimeFilter(month, year, type);
  }
  QString displayFrom() const override { return vm_->displayFrom; }
  QString displayTo() const override { return vm_->displayTo; }
  bool holdsPeriod() const override { return (vm_->month && vm_->year) || (vm_->fromDate && vm_->toDate); }
  double total() const override { return vm_->total; }
  double totalVatAmount() const override { return vm_->totalVatAmount; }
  double finalTotal() const override { return vm_->finalTotal; }

 private:
  BillViewModel* vm_;
};
