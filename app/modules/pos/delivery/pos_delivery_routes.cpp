/*
 * Maps the two carrier routes to their screens. Each route first places its view model in the
 * route context, because the screen's constructor reads that view model from there.
 */
#include "modules/pos/delivery/pos_delivery_routes.h"

#include "modules/pos/delivery/viewmodels/delivery_view_model.h"
#include "modules/pos/delivery/views/add_screen.h"
#include "modules/pos/delivery/views/index_screen.h"

RouteTable PosDeliveryRoutes::routes() {
  return {
      {QStringLiteral("/pos-delivery"),
       [](RouteContext& ctx) -> QWidget* {
         ctx.provide<DeliveryViewModel>();
         return new delivery::IndexScreen(ctx);
       }},
      {QStringLiteral("/pos-delivery-add"),
       [](RouteContext& ctx) -> QWidget* {
         ctx.provide<AddDeliveryViewModel>();
         return new delivery::AddScreen(ctx);
       }},
  };
}
