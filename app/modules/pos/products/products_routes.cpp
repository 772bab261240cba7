/*
 * Maps the three product paths to screen factories. Each factory first provides its view model to
 * the RouteContext, then builds the screen from that same context and returns it as a new widget.
 */
#include "modules/pos/products/products_routes.h"

#include "modules/pos/products/viewmodels/add_product_view_model.h"
#include "modules/pos/products/viewmodels/add_variant_order_view_model.h"
#include "modules/pos/products/viewmodels/list_product_view_model.h"
#include "modules/pos/products/views/add_screen.h"
#include "modules/pos/products/views/add_variant_order_screen.h"
#include "modules/pos/products/views/index_screen.h"

RouteTable ProductsRoutes::routes() {
  return {
      {QStringLiteral("/pos-product"),
       [](RouteContext& ctx) -> QWidget* {
         ctx.provide<ListProductViewModel>();
         return new products::IndexScreen(ctx);
       }},
      {QStringLiteral("/pos-product-add"),
       [](RouteContext& ctx) -> QWidget* {
         ctx.provide<AddProductViewModel>();
         return new products::AddScreen(ctx);
       }},
      {QStringLiteral("/pos-product-add-variant-order"),
       [](RouteContext& ctx) -> QWidget* {
         ctx.provide<AddVariantOrderViewModel>();
         return new AddVariantOrderScreen(ctx);
       }},
  };
}
