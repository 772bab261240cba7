#include "modules/forums/posts_routes.h"

#include "ui/placeholder_screen.h"

// The screens of this module are not built yet: each route shows the placeholder page.
RouteTable PostsRoutes::routes() {
  return placeholderRoutes({
      QStringLiteral("/post_detail"),
  });
}
