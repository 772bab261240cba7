/*
 * Registers the two printed-invoice routes. Each builder provides its view model in the route
 * context before creating the screen, because the screen's constructor reads that view model back
 * from the same context.
 */
#include "modules/pos/invoices/pos_invoice_routes.h"

#include "modules/pos/invoices/viewmodels/detail_view_model.h"
#include "modules/pos/invoices/viewmodels/index_view_model.h"
#include "modules/pos/invoices/views/detail_screen.h"
#include "modules/pos/invoices/views/index_screen.h"

RouteTable PosInvoiceRoutes::routes() {
  return {
      {QStringLiteral("/pos-invoice"),
       [](RouteContext& ctx) -> QWidget* {
         ctx.provide<invoices::IndexViewModel>();
         return new invoices::IndexScreen(ctx);
       }},
      {QStringLiteral("/pos-invoice-detail"),
       [](RouteContext& ctx) -> QWidget* {
         ctx.provide<invoices::DetailViewModel>();
         return new invoices::DetailScreen(ctx);
       }},
  };
}
