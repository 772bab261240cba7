#include "modules/comments/comment_routes.h"

#include "modules/comments/viewmodels/comment_view_model.h"

RouteTable CommentRoutes::routes() {
  return {
      // The scope alone: a page with nothing on it.
      {QStringLiteral("/comment_update"),
       [](RouteContext& ctx) -> QWidget* {
         ctx.provide<comments::CommentViewModel>();
         auto* page = new QWidget;
         page->setObjectName(QStringLiteral("emptyPage"));  // a scope for the comments, nothing to show
         return page;
       }},
  };
}
