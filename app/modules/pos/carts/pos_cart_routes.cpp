/*
 * Maps the three sales paths to their screens. Each handler puts the view models that screen needs
 * into the route context, then builds the screen with that context, so the provide calls must come
 * before the constructor.
 */
#include "modules/pos/carts/pos_cart_routes.h"

#include "modules/pos/carts/viewmodels/cart_item_view_model.h"
#include "modules/pos/carts/viewmodels/cart_view_model.h"
#include "modules/pos/carts/viewmodels/give_back_view_model.h"
#include "modules/pos/carts/viewmodels/print_all_view_model.h"
#include "modules/pos/carts/views/cart_search_screen.h"
#include "modules/pos/carts/views/cart_show_screen.h"
#include "modules/pos/carts/views/index_screen.h"
#include "modules/pos/pos/viewmodels/backup_to_email_view_model.h"

RouteTable PosCartRoutes::routes() {
  return {
      {QStringLiteral("/pos-cart"),
       [](RouteContext& ctx) -> QWidget* {
         // The sales list gets the list, backup, return and print-all view models; the search
         // screen gets only the line view model.
         ctx.provide<CartViewModel>();
         ctx.provide<BackupToEmailViewModel>();
         ctx.provide<GiveBackViewmodel>();
         ctx.provide<PrintAllViewmodel>();
         return new carts::IndexScreen(ctx);
       }},
      {QStringLiteral("/pos-cart-search"),
       [](RouteContext& ctx) -> QWidget* {
         ctx.provide<CartItemViewModel>();
         return new CartSearchScreen(ctx);
       }},
      {QStringLiteral("/pos-cart-show"),
       [](RouteContext& ctx) -> QWidget* {
         ctx.provide<CartViewModel>();
         return new CartShowScreen(ctx);
       }},
  };
}
