#include "modules/pos/returns/pos_cart_return_routes.h"

#include "modules/pos/returns/viewmodels/cart_return_view_model.h"
#include "ui/placeholder_screen.h"

// No screen of returns exists yet: the route provides its view model below the
// placeholder page.
RouteTable PosCartReturnRoutes::routes() {
  return {{QStringLiteral("/pos-cart-return"), [](RouteContext& ctx) -> QWidget* {
             ctx.provide<CartReturnViewModel>();
             return new PlaceholderScreen(ctx.name());
           }}};
}
