#include "modules/pos/invoices/viewmodels/detail_view_model.h"

#include "modules/pos/invoices/models/invoice_model.h"

namespace invoices {

notifyBack DetailViewModel::saveData(const TemplateInput& input) {
  safeNotify();
  notifyBack result;
  try {
    if (input.isDefault && InvoiceModel::hasDefault(input.id)) {
      result.message = QStringLiteral("Only select 1 template default.");
    } else {
      InvoiceModel invoice;
      if (input.id != 0) invoice.id = input.id;
      invoice.name = input.name;
      invoice.header = input.header;
      invoice.body = input.body;
      invoice.footer = input.footer;
      invoice.logoUrl = input.logoUrl;
      invoice.isDefault = input.isDefault;
      InvoiceModel::save(invoice);
      result.status = true;
    }
  } catch (const std::exception& e) {
    result.message = QString::fromUtf8(e.what());
  }
  safeNotify();
  return result;
}

}  // namespace invoices
