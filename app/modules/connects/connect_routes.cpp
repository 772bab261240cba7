#include "modules/connects/connect_routes.h"

#include "modules/connects/viewmodels/auth_serve_view_model.h"
#include "modules/connects/views/index_screen.h"

RouteTable ConnectRoutes::routes() {
  return {
      {QStringLiteral("/connect"), [](RouteContext& ctx) -> QWidget* {
         ctx.provide<connects::AuthServeViewModel>();
         return new connects::IndexScreen(ctx);
       }},
      // A scope of its own and nothing on it: opening it shows an empty page.
      {QStringLiteral("/connect-login"), [](RouteContext& ctx) -> QWidget* {
         ctx.provide<connects::AuthServeViewModel>();
         return new QWidget;
       }},
  };
}
