/*
 * Maps each stock route path to a factory that registers the view models its screen reads through
 * the route context, then builds that screen with the same context. The stock list and the
 * stock-alert route share one screen class and both provide StockViewModel.
 */
#include "modules/pos/stocks/stocks_routes.h"

#include "modules/pos/carts/viewmodels/add_cart_view_model.h"
#include "modules/pos/stocks/viewmodels/add_imei_view_model.h"
#include "modules/pos/stocks/viewmodels/add_view_model.h"
#include "modules/pos/stocks/viewmodels/log_view_model.h"
#include "modules/pos/stocks/viewmodels/stock_view_model.h"
#include "modules/pos/stocks/views/add_imei_screen.h"
#include "modules/pos/stocks/views/add_screen.h"
#include "modules/pos/stocks/views/index_log_screen.h"
#include "modules/pos/stocks/views/index_screen.h"

RouteTable StocksRoutes::routes() {
  return {
      {QStringLiteral("/pos-stock"),
       [](RouteContext& ctx) -> QWidget* {
         // The view models are provided before the screen is constructed, so they are already in
         // the context the screen receives.
         ctx.provide<StockViewModel>();
         ctx.provide<AddCartViewModel>();  // the list itself does not use the cart
         return new stocks::IndexScreen(ctx);
       }},
      {QStringLiteral("/pos-inventory-log"),
       [](RouteContext& ctx) -> QWidget* {
         ctx.provide<LogViewModel>();
         return new IndexLogScreen(ctx);
       }},
      {QStringLiteral("/pos-stock-alert"),
       [](RouteContext& ctx) -> QWidget* {
         // Builds the same screen as "/pos-stock", but without AddCartViewModel in the context.
         ctx.provide<StockViewModel>();
         return new stocks::IndexScreen(ctx);
       }},
      {QStringLiteral("/pos-stock-add"),
       [](RouteContext& ctx) -> QWidget* {
         ctx.provide<stocks::AddViewModel>();
         ctx.provide<StockViewModel>();  // not used by the entry
         return new stocks::AddScreen(ctx);
       }},
      {QStringLiteral("/pos-stock-add-imei"),
       [](RouteContext& ctx) -> QWidget* {
         ctx.provide<AddImeiViewModel>();
         return new AddImeiScreen(ctx);
       }},
  };
}
