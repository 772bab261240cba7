/*
 * Builds the POS route table, mapping each path to a factory that registers the view models its
 * screen uses on the route context and then constructs the screen with that context.
 */
#include "modules/pos/pos/pos_routes.h"

#include "modules/pos/bills/viewmodels/api_go_vat_view_model.h"
#include "modules/pos/carts/viewmodels/add_cart_view_model.h"
#include "modules/pos/pos/viewmodels/api_load_view_model.h"
#include "modules/pos/pos/viewmodels/pos_view_model.h"
#include "modules/pos/pos/views/action_screen.h"
#include "modules/pos/pos/views/backup_screen.h"
#include "modules/pos/pos/views/sell_screen.h"

RouteTable PosRoutes::routes() {
  RouteTable table;
  // Every provide call runs before the screen is constructed, so the screen receives a context
  // that already holds all four view models.
  table.insert(QStringLiteral("/pos"), [](RouteContext& ctx) -> QWidget* {
    ctx.provide<PosViewModel>();
    ctx.provide<AddCartViewModel>();
    ctx.provide<pos::ApiLoadViewModel>();
    ctx.provide<ApiGoVatViewModel>();
    return new SellScreen(ctx);
  });
  table.insert(QStringLiteral("/pos-action"), [](RouteContext& ctx) -> QWidget* {
    ctx.provide<pos::ApiLoadViewModel>();
    return new ActionScreen(ctx);
  });
  // The backup screen gets the context with nothing provided here.
  table.insert(QStringLiteral("/pos-backup"), [](RouteContext& ctx) -> QWidget* { return new BackupScreen(ctx); });
  return table;
}
