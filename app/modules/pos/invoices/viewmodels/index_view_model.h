#pragma once

#include <QList>

#include "config/view_model.h"
#include "modules/pos/invoices/models/invoice_model.h"

namespace invoices {

// The list of printed-invoice templates: the 20 newest, no further page.
class IndexViewModel : public ViewModel {
  Q_OBJECT
 public:
  explicit IndexViewModel(QObject* parent = nullptr) : ViewModel(parent) {}

  int page = 1;
  int limit = InvoiceModel::kPageSize;
  QList<InvoiceModel> items;

  // A database failure keeps the previous items (logged).
  void loadDatas();
};

}  // namespace invoices
