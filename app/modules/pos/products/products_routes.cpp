#include "modules/pos/products/products_routes.h"

#include "ui/placeholder_screen.h"

// The screens of this module are not built yet: each route shows the placeholder page.
RouteTable ProductsRoutes::routes() {
  return placeholderRoutes({
      QStringLiteral("/pos-product"),
      QStringLiteral("/pos-product-add"),
      QStringLiteral("/pos-product-add-variant-order"),
  });
}
