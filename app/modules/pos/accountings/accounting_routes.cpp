/*
 * Registers the dashboard route, whose factory provides the dashboard's, the sales list's and the
 * invoice list's view models in the route's scope.
 */
#include "modules/pos/accountings/accounting_routes.h"

#include "modules/pos/accountings/viewmodels/accounting_view_model.h"
#include "modules/pos/accountings/viewmodels/bill_invoice_figures.h"
#include "modules/pos/accountings/views/index_screen.h"
#include "modules/pos/bills/viewmodels/bill_view_model.h"
#include "modules/pos/carts/viewmodels/cart_view_model.h"

RouteTable AccountingRoutes::routes() {
  return {
      {QStringLiteral("/pos-accounting"),
       [](RouteContext& ctx) -> QWidget* {
         ctx.provide<AccountingViewModel>();
         ctx.provide<CartViewModel>();
         ctx.provide<BillViewModel>();
         // The provide calls must come first: the screen reads CartViewModel from the context, and
         // the adapter wraps the BillViewModel read here.
         return new accountings::IndexScreen(ctx, std::make_unique<BillInvoiceFigures>(ctx.read<BillViewModel>()));
       }},
  };
}
