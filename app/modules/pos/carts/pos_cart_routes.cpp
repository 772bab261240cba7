#include "modules/pos/carts/pos_cart_routes.h"

#include "ui/placeholder_screen.h"

// The screens of this module are not built yet: each route shows the placeholder page.
RouteTable PosCartRoutes::routes() {
  return placeholderRoutes({
      QStringLiteral("/pos-cart"),
      QStringLiteral("/pos-cart-search"),
      QStringLiteral("/pos-cart-show"),
  });
}
