/*
 * Registers the POS settings module's two routes, the list and the form. Each builder provides the
 * route's view model before constructing its screen, because the screen's constructor reads that
 * view model from the same context.
 */
#include "modules/pos/settings/pos_setting_routes.h"

#include "modules/pos/settings/viewmodels/add_view_model.h"
#include "modules/pos/settings/viewmodels/setting_view_model.h"
#include "modules/pos/settings/views/add_screen.h"
#include "modules/pos/settings/views/index_screen.h"

RouteTable PosSettingRoutes::routes() {
  using namespace pos_settings;
  return {
      {QStringLiteral("/pos-setting"),
       [](RouteContext& ctx) -> QWidget* {
         ctx.provide<SettingViewModel>();
         return new IndexScreen(ctx);
       }},
      {QStringLiteral("/pos-setting-add"),
       [](RouteContext& ctx) -> QWidget* {
         ctx.provide<AddViewModel>();
         return new AddScreen(ctx);
       }},
  };
}
