#include "modules/pos/returns/pos_cart_return_routes.h"

#include "ui/placeholder_screen.h"

// The screens of this module are not built yet: each route shows the placeholder page.
RouteTable PosCartReturnRoutes::routes() {
  return placeholderRoutes({
      QStringLiteral("/pos-cart-return"),
  });
}
