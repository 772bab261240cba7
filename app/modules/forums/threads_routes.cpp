#include "modules/forums/threads_routes.h"

#include "ui/placeholder_screen.h"

// The screens of this module are not built yet: each route shows the placeholder page.
RouteTable ThreadsRoutes::routes() {
  return placeholderRoutes({
      QStringLiteral("/forum-thread-add"),
      QStringLiteral("/forum-thread-search"),
  });
}
