/*
 * Maps the two category routes to screen factories. Each factory registers the view models its
 * screen needs on the route context, then builds the screen with that context. The index screen
 * gets the menu, download, advertisement and category view models. The detail screen gets the
 * menu, download, post, update-key and advertisement view models, plus the route's arguments.
 */
#include "modules/categories/categories_routes.h"

#include "modules/advs/viewmodels/adv_view_model.h"
#include "modules/categories/viewmodels/api_load_view_model.h"
#include "modules/categories/viewmodels/category_menu_view_model.h"
#include "modules/categories/viewmodels/category_view_model.h"
#include "modules/categories/viewmodels/check_update_key.h"
#include "modules/categories/viewmodels/post_view_model.h"
#include "modules/categories/views/detail.h"
#include "modules/categories/views/index_screen.h"

RouteTable CategoriesRoutes::routes() {
  using namespace categories;
  return {
      {QStringLiteral("/category_index"),
       [](RouteContext& ctx) -> QWidget* {
         // These are provided before the screen is constructed, so they are already registered
         // when IndexScreen receives ctx.
         ctx.provide<CategoryMenuViewModel>();
         ctx.provide<ApiLoadViewModel>();
         ctx.provide<AdvViewModel>();
         ctx.provide<CategoryViewModel>();
         return new IndexScreen(ctx);
       }},
      {QStringLiteral("/category_detail"),
       [](RouteContext& ctx) -> QWidget* {
         ctx.provide<CategoryMenuViewModel>();
         ctx.provide<ApiLoadViewModel>();
         ctx.provide<PostViewModel>();
         ctx.provide<CheckUpdateKey>();
         ctx.provide<AdvViewModel>();
         return new Detail(ctx, ctx.arguments());
       }},
  };
}
