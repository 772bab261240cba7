/*
 * Registers the two e-invoice routes. Each factory provides AuthPosInvoiceViewModel in its own
 * scope before building the screen. "/pos-api" adds the list view model, and "/pos-api-login" adds
 * both login view models.
 */
#include "modules/pos/api/pos_api_routes.h"

#include "modules/pos/api/viewmodels/api_get_list_view_model.h"
#include "modules/pos/api/viewmodels/api_login_invoce_view_model.h"
#include "modules/pos/api/viewmodels/auth_pos_invoice_view_model.h"
#include "modules/pos/api/viewmodels/login_view_model.h"
#include "modules/pos/api/views/index_screen.h"
#include "modules/pos/api/views/login_screen.h"

RouteTable PosApiRoutes::routes() {
  return {
      {QStringLiteral("/pos-api"),
       [](RouteContext& ctx) -> QWidget* {
         ctx.provide<AuthPosInvoiceViewModel>();
         ctx.provide<ApiGetListViewModel>();
         // Built after the provide calls, so the screen can read the view models from ctx.
         return new api::IndexScreen(ctx);
       }},
      {QStringLiteral("/pos-api-login"),
       [](RouteContext& ctx) -> QWidget* {
         ctx.provide<AuthPosInvoiceViewModel>();
         ctx.provide<ApiLoginInvoceViewModel>();
         ctx.provide<api::LoginViewModel>();
         return new api::LoginScreen(ctx);
       }},
  };
}
