/*
 * Maps the three user paths to their screens. Each builder first provides the screen's view model
 * in the route context, then builds the screen with that context, so the model is there when the
 * screen's constructor runs.
 */
#include "modules/users/users_routes.h"

#include "modules/users/viewmodels/auth_view_model.h"
#include "modules/users/viewmodels/login_view_model.h"
#include "modules/users/viewmodels/register_view_model.h"
#include "modules/users/views/index_screen.h"
#include "modules/users/views/login_screen.h"
#include "modules/users/views/register_screen.h"

RouteTable UsersRoutes::routes() {
  return {
      {QStringLiteral("/user"), [](RouteContext& ctx) -> QWidget* {
         ctx.provide<AuthViewModel>();
         return new users::Index(ctx);
       }},
      {QStringLiteral("/login"), [](RouteContext& ctx) -> QWidget* {
         ctx.provide<users::LoginViewModel>();
         return new users::Login(ctx);
       }},
      {QStringLiteral("/register"), [](RouteContext& ctx) -> QWidget* {
         ctx.provide<RegisterViewModel>();
         return new users::RegisterScreen(ctx);
       }},
  };
}
