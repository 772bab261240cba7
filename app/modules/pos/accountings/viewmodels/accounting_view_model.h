#pragma once

#include <QString>
#include <optional>

#include "config/view_model.h"

// The dashboard route's own view model. The dashboard computes nothing itself (its
// figures come from the sales list's and the invoice list's view models), so it holds no
// state; the route still provides it for the screen's scope.
class AccountingViewModel : public ViewModel {
  Q_OBJECT
 public:
  explicit AccountingViewModel(QObject* parent = nullptr) : ViewModel(parent) {}
};

// What the dashboard reads of the invoice list's view model: its period and type, the
// shown period and the three sums of the invoices (pos_bills) they select. The invoice
// register's view model answers it through a small adapter, so the dashboard never
// depends on how the register keeps its list.
class InvoiceFigures {
 public:
  virtual ~InvoiceFigures() = default;

  // The view model whose changed() signal tells that the figures moved.
  virtual ViewModel* notifier() const = 0;
  // Reloads the figures of the current period and type.
  virtual void loadDatas() = 0;
  // Replaces month, year and type (none for an empty type) and reloads.
  virtual void setTimeFilter(std::optional<int> month, std::optional<int> year, const QString& type) = 0;

  virtual QString displayFrom() const = 0;
  virtual QString displayTo() const = 0;
  // True while the figures cover a month of a year or a range: the shown period names
  // them then, and only then.
  virtual bool holdsPeriod() const = 0;
  virtual double total() const = 0;
  virtual double totalVatAmount() const = 0;
  virtual double finalTotal() const = 0;
};
