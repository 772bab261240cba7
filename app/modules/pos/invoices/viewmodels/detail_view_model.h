#pragma once

#include <QString>
#include <optional>

#include "config/view_model.h"
#include "modules/pos/invoices/models/invoice_model.h"

namespace invoices {

// The editor's result: a status and, on failure, why.
struct notifyBack {
  bool status = false;
  std::optional<QString> message;
};


// Saving a printed-invoice template. At most one template is the default: marking a
// second one is refused until the first is cleared.
class DetailViewModel : public ViewModel {
  Q_OBJECT
 public:
  explicit DetailViewModel(QObject* parent = nullptr) : ViewModel(parent) {}

  // Saves the editor's template (id 0 or none: a new one). (true) when saved; (false,
  // "Only select 1 template default.") when another template is the default; (false, the
  // error) on a database failure.
  notifyBack saveData(InvoiceModel invoice);
};

}  // namespace invoices
