#include "modules/galleries/galleries_routes.h"

#include "ui/placeholder_screen.h"

// The screens of this module are not built yet: each route shows the placeholder page.
RouteTable GalleriesRoutes::routes() {
  return placeholderRoutes({
      QStringLiteral("/gallery"),
  });
}
