#include "modules/advs/advs_routes.h"

#include "modules/advs/viewmodels/adv_view_model.h"
#include "modules/advs/views/index_screen.h"

RouteTable AdvsRoutes::routes() {
  return {
      {QStringLiteral("/adv-index"),
       [](RouteContext& ctx) -> QWidget* {
         ctx.provide<AdvViewModel>();
         return new advs::IndexScreen(ctx);
       }},
      // The scope alone: a page with nothing on it.
      {QStringLiteral("/adv-update"),
       [](RouteContext& ctx) -> QWidget* {
         ctx.provide<AdvViewModel>();
         auto* page = new QWidget;
         page->setObjectName(QStringLiteral("emptyPage"));  // a scope for the update, nothing to show
         return page;
       }},
  };
}
