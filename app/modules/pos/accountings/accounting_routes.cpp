#include "modules/pos/accountings/accounting_routes.h"

#include "ui/placeholder_screen.h"

// The screens of this module are not built yet: each route shows the placeholder page.
RouteTable AccountingRoutes::routes() {
  return placeholderRoutes({
      QStringLiteral("/pos-accounting"),
  });
}
