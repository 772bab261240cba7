#include "modules/pos/accountings/accounting_routes.h"

#include "modules/pos/accountings/viewmodels/accounting_view_model.h"
#include "modules/pos/accountings/views/index_screen.h"
#include "modules/pos/carts/viewmodels/cart_view_model.h"

RouteTable AccountingRoutes::routes() {
  return {
      {QStringLiteral("/pos-accounting"),
       [](RouteContext& ctx) -> QWidget* {
         ctx.provide<AccountingViewModel>();
         ctx.provide<CartViewModel>();
         // The invoice figures join once the invoice register's list view model is in.
         return new accountings::IndexScreen(ctx, nullptr);
       }},
  };
}
