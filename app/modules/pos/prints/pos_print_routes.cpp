/*
 * Maps three route paths to screen factories. Each factory first provides its view model in the
 * route context, then builds the screen with that same context, so the view model is registered
 * before the screen is constructed.
 */
#include "modules/pos/prints/pos_print_routes.h"

#include "modules/pos/prints/viewmodels/add_print_template_view_model.h"
#include "modules/pos/prints/viewmodels/list_print_view_model.h"
#include "modules/pos/prints/viewmodels/print_product_label_view_model.h"
#include "modules/pos/prints/views/add_print_label_screen.h"
#include "modules/pos/prints/views/add_screen.h"
#include "modules/pos/prints/views/index_screen.h"

RouteTable PosPrintRoutes::routes() {
  return {
      {QStringLiteral("/pos-print"),
       [](RouteContext& ctx) -> QWidget* {
         ctx.provide<ListPrintViewModel>();
         return new prints::IndexScreen(ctx);
       }},
      {QStringLiteral("/pos-print-add"),
       [](RouteContext& ctx) -> QWidget* {
         ctx.provide<AddPrintTemplateViewModel>();
         return new prints::AddScreen(ctx);
       }},
      // Spelt so: the product list opens it by this name.
      {QStringLiteral("/pos-print-lable-add"),
       [](RouteContext& ctx) -> QWidget* {
         ctx.provide<PrintProductLabelViewModel>();
         return new AddPrintLabelScreen(ctx);
       }},
  };
}
