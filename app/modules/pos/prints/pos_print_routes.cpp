#include "modules/pos/prints/pos_print_routes.h"

#include "ui/placeholder_screen.h"

// The screens of this module are not built yet: each route shows the placeholder page.
RouteTable PosPrintRoutes::routes() {
  return placeholderRoutes({
      QStringLiteral("/pos-print"),
      QStringLiteral("/pos-print-add"),
      QStringLiteral("/pos-print-lable-add"),
  });
}
