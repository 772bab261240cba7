#include "modules/pos/pos/pos_routes.h"

#include "modules/pos/bills/viewmodels/api_go_vat_view_model.h"
#include "modules/pos/carts/viewmodels/add_cart_view_model.h"
#include "modules/pos/pos/viewmodels/api_load_view_model.h"
#include "modules/pos/pos/viewmodels/pos_view_model.h"
#include "modules/pos/pos/views/sell_screen.h"
#include "ui/placeholder_screen.h"

// "/pos-action" and "/pos-backup" are not built yet.
RouteTable PosRoutes::routes() {
  RouteTable table = placeholderRoutes({QStringLiteral("/pos-action"), QStringLiteral("/pos-backup")});
  table.insert(QStringLiteral("/pos"), [](RouteContext& ctx) -> QWidget* {
    ctx.provide<PosViewModel>();
    ctx.provide<AddCartViewModel>();
    ctx.provide<pos::ApiLoadViewModel>();
    ctx.provide<ApiGoVatViewModel>();
    return new SellScreen(ctx);
  });
  return table;
}
