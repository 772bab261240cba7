/*
 * Registers "/post_detail". Each view model the detail screen reads is provided into the route
 * context: category menu, post loading, post, VIP sub-posts and their API, comments and the
 * comment API, and the picture picker. The screen is then built with the route arguments.
 */
#include "modules/forums/posts_routes.h"

#include "modules/categories/viewmodels/category_menu_view_model.h"
#include "modules/comments/viewmodels/api_go_comment.h"
#include "modules/comments/viewmodels/comment_view_model.h"
#include "modules/forums/viewmodels/api_post_vip_view_model.h"
#include "modules/forums/viewmodels/post_view_model.h"
#include "modules/forums/viewmodels/post_vip_view_model.h"
#include "modules/forums/views/view_screen.h"
#include "modules/galleries/viewmodels/image_picker_view_model.h"

RouteTable PostsRoutes::routes() {
  return {
      {QStringLiteral("/post_detail"),
       [](RouteContext& ctx) -> QWidget* {
         ctx.provide<categories::CategoryMenuViewModel>();
         ctx.provide<posts::ApiLoadViewModel>();
         ctx.provide<posts::PostViewModel>();
         ctx.provide<posts::PostVipViewModel>();
         ctx.provide<posts::ApiPostVipViewModel>();
         ctx.provide<comments::CommentViewModel>();
         ctx.provide<comments::ApiGoComment>();
         ctx.provide<galleries::ImagePickerViewModel>();
         // The view models are provided first, so ViewScreen can read them from ctx.
         return new posts::ViewScreen(ctx, ctx.arguments());
       }},
  };
}
