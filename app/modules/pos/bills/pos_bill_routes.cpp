#include "modules/pos/bills/pos_bill_routes.h"

#include "ui/placeholder_screen.h"

// The screens of this module are not built yet: each route shows the placeholder page.
RouteTable PosBillRoutes::routes() {
  return placeholderRoutes({
      QStringLiteral("/pos-bill"),
      QStringLiteral("/pos-bill-add"),
      QStringLiteral("/pos-bill-import-auto"),
      QStringLiteral("/pos-bill-login"),
  });
}
