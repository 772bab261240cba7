/*
 * Maps the four paths of the category and unit screens to factories. Each factory registers the
 * view models it needs on the RouteContext and then builds the screen with that same context. The
 * list paths register one view model and the add paths register two, always before the screen is
 * constructed.
 */
#include "modules/pos/categories/pos_categories_routes.h"

#include "modules/pos/categories/viewmodels/category_add_view_model.h"
#include "modules/pos/categories/viewmodels/category_view_model.h"
#include "modules/pos/categories/viewmodels/unit_add_view_model.h"
#include "modules/pos/categories/viewmodels/unit_view_model.h"
#include "modules/pos/categories/views/form_screens.h"
#include "modules/pos/categories/views/list_screens.h"

// A form's route also provides its list's view model, which the form does not use.
RouteTable PosCategoriesRoutes::routes() {
  return {
      {QStringLiteral("/pos-category"),
       [](RouteContext& ctx) -> QWidget* {
         ctx.provide<CategoryViewModel>();
         return new pos_categories::IndexScreen(ctx);
       }},
      {QStringLiteral("/pos-category-add"),
       [](RouteContext& ctx) -> QWidget* {
         ctx.provide<CategoryViewModel>();
         ctx.provide<CategoryAddViewModel>();
         return new pos_categories::AddScreen(ctx);
       }},
      {QStringLiteral("/pos-unit"),
       [](RouteContext& ctx) -> QWidget* {
         ctx.provide<UnitViewModel>();
         return new pos_categories::UnitScreen(ctx);
       }},
      {QStringLiteral("/pos-unit-add"),
       [](RouteContext& ctx) -> QWidget* {
         ctx.provide<UnitViewModel>();
         ctx.provide<UnitAddViewModel>();
         return new pos_categories::UnitAddScreen(ctx);
       }},
  };
}
