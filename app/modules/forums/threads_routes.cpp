/*
 * Maps the two thread routes to factories that register each page's view model in the route
 * context before building the screen that reads it.
 */
#include "modules/forums/threads_routes.h"

#include "modules/forums/viewmodels/thread_view_models.h"
#include "modules/forums/views/thread_screens.h"

RouteTable ThreadsRoutes::routes() {
  return {
      {QStringLiteral("/forum-thread-add"),
       [](RouteContext& ctx) -> QWidget* {
         ctx.provide<threads::AddViewModel>();
         return new threads::AddScreen(ctx);
       }},
      {QStringLiteral("/forum-thread-search"),
       [](RouteContext& ctx) -> QWidget* {
         ctx.provide<threads::SearchViewModel>();
         return new threads::SearchScreen(ctx);
       }},
  };
}
