#include "modules/comments/comment_routes.h"

#include "ui/placeholder_screen.h"

// The screens of this module are not built yet: each route shows the placeholder page.
RouteTable CommentRoutes::routes() {
  return placeholderRoutes({
      QStringLiteral("/comment_update"),
  });
}
