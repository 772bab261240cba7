#include "modules/pos/bills/pos_bill_routes.h"

#include "modules/pos/bills/viewmodels/api_go_vat_view_model.h"
#include "ui/placeholder_screen.h"

// The screens of this module are not built yet: each route shows the placeholder page.
// The invoice list's route already provides its e-invoice view model.
RouteTable PosBillRoutes::routes() {
  RouteTable table = placeholderRoutes({
      QStringLiteral("/pos-bill"),
      QStringLiteral("/pos-bill-add"),
      QStringLiteral("/pos-bill-import-auto"),
      QStringLiteral("/pos-bill-login"),
  });
  table.insert(QStringLiteral("/pos-bill"), [](RouteContext& ctx) -> QWidget* {
    ctx.provide<ApiGoVatViewModel>();
    return new PlaceholderScreen(ctx.name());
  });
  return table;
}
