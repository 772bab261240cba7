#include "modules/adbs/adbs_routes.h"

#include "modules/adbs/viewmodels/adb_apps_view_model.h"
#include "modules/adbs/viewmodels/adb_view_model.h"
#include "modules/adbs/views/index.h"

// Registers the ADB screen. The three view models are provided into the route context before Index
// is built, because its constructor reads all three from it.
RouteTable AdbsRoutes::routes() {
  using namespace adbs;
  return {{QStringLiteral("/adb_index"), [](RouteContext& ctx) -> QWidget* {
             ctx.provide<AdbViewModel>();
             ctx.provide<AdbAppsViewModel>();
             ctx.provide<AdbAppsDeleteViewModel>();
             return new Index(ctx);
           }}};
}
