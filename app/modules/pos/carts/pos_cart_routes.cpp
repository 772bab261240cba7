#include "modules/pos/carts/pos_cart_routes.h"

#include "modules/pos/carts/views/cart_show_screen.h"
#include "ui/placeholder_screen.h"

// The sales list and the sale-line search still show the placeholder page.
RouteTable PosCartRoutes::routes() {
  RouteTable table = placeholderRoutes({
      QStringLiteral("/pos-cart"),
      QStringLiteral("/pos-cart-search"),
  });
  table.insert(QStringLiteral("/pos-cart-show"), [](RouteContext& ctx) -> QWidget* { return new CartShowScreen(ctx); });
  return table;
}
