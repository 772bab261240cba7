#include "modules/mobiles/mobiles_routes.h"

#include "ui/placeholder_screen.h"

// The screens of this module are not built yet: each route shows the placeholder page.
RouteTable MobilesRoutes::routes() {
  return placeholderRoutes({
      QStringLiteral("/mobile-index"),
      QStringLiteral("/mobile-iphone-info"),
  });
}
