#include "modules/pos/pos/pos_routes.h"

#include "modules/pos/pos/viewmodels/pos_view_model.h"
#include "ui/placeholder_screen.h"

// The screens themselves are not built yet; "/pos" already provides its view model.
RouteTable PosRoutes::routes() {
  RouteTable table = placeholderRoutes({QStringLiteral("/pos-action"), QStringLiteral("/pos-backup")});
  table.insert(QStringLiteral("/pos"), [](RouteContext& ctx) -> QWidget* {
    ctx.provide<PosViewModel>();
    return new PlaceholderScreen(ctx.name());
  });
  return table;
}
