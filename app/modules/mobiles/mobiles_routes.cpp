/*
 * Maps the two mobile routes to builders that register view models in the route's context and then
 * return the page. The index page gets all seven Android and iPhone view models provided before
 * MobileIndexScreen is built from that same context.
 */
#include "modules/mobiles/mobiles_routes.h"

#include <QWidget>

#include "modules/mobiles/viewmodels/adb_apps_delete_viewmodel.h"
#include "modules/mobiles/viewmodels/adb_apps_viewmodel.h"
#include "modules/mobiles/viewmodels/adb_block_update_viewmodel.h"
#include "modules/mobiles/viewmodels/adb_factory_recovery_viewmodel.h"
#include "modules/mobiles/viewmodels/fastboot_viewmodel.h"
#include "modules/mobiles/viewmodels/iphone_viewmodel.h"
#include "modules/mobiles/viewmodels/read_info_viewmodel.h"
#include "modules/mobiles/views/mobile_index_screen.h"

RouteTable MobilesRoutes::routes() {
  using namespace mobiles;
  return {
      {QStringLiteral("/mobile-index"),
       [](RouteContext& ctx) -> QWidget* {
         ctx.provide<AdbAppsViewModel>();
         ctx.provide<AdbAppsDeleteViewModel>();
         ctx.provide<ReadInfoViewmodel>();
         ctx.provide<IphoneViewmodel>();
         ctx.provide<AdbFactoryRecoveryViewModel>();
         ctx.provide<FastbootViewmodel>();
         ctx.provide<AdbBlockUpdateViewModel>();
         return new MobileIndexScreen(ctx);
       }},
      // A scope with the iPhone reader and no screen of its own: an empty page.
      {QStringLiteral("/mobile-iphone-info"),
       [](RouteContext& ctx) -> QWidget* {
         // Only the iPhone reader is provided here, in this route's own context, separate from the
         // one the index route provides.
         ctx.provide<IphoneViewmodel>();
         auto* page = new QWidget;
         page->setObjectName(QStringLiteral("emptyPage"));
         return page;
       }},
  };
}
