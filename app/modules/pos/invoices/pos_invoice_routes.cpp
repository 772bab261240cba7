#include "modules/pos/invoices/pos_invoice_routes.h"

#include "ui/placeholder_screen.h"

// The screens of this module are not built yet: each route shows the placeholder page.
RouteTable PosInvoiceRoutes::routes() {
  return placeholderRoutes({
      QStringLiteral("/pos-invoice"),
      QStringLiteral("/pos-invoice-detail"),
  });
}
