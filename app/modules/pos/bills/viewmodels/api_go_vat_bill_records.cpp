#include <stdexcept>

#include "modules/pos/bills/viewmodels/api_go_vat_view_model.h"

// The invoice register's record layer is not in this build yet: issuing stops with a
// clear error at its first record write instead of reporting a sale it did not record.
ApiGoVatViewModel::BillRecords ApiGoVatViewModel::registerRecords() {
  return {
      [](const CartModel&, const QString&) -> qint64 { throw std::runtime_error("invoice register not available"); },
      [](qint64, qint64, const InvoiceNumbers&, const QString&) {
        throw std::runtime_error("invoice register not available");
      },
  };
}
