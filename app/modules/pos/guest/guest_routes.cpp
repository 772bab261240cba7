/*
 * Registers the two customer routes. Each factory provides the screen's view model in the route
 * context before constructing the screen that reads it.
 */
#include "modules/pos/guest/guest_routes.h"

#include "modules/pos/guest/viewmodels/add_view_model.h"
#include "modules/pos/guest/viewmodels/guest_view_model.h"
#include "modules/pos/guest/views/add_screen.h"
#include "modules/pos/guest/views/index_screen.h"

RouteTable GuestRoutes::routes() {
  return {
      {QStringLiteral("/pos-guest"),
       [](RouteContext& ctx) -> QWidget* {
         ctx.provide<GuestViewModel>();
         return new guest::IndexScreen(ctx);
       }},
      {QStringLiteral("/pos-guest-add"),
       [](RouteContext& ctx) -> QWidget* {
         ctx.provide<guest::AddViewModel>();
         return new guest::AddScreen(ctx);
       }},
  };
}
