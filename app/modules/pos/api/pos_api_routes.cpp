#include "modules/pos/api/pos_api_routes.h"

#include "ui/placeholder_screen.h"

// The screens of this module are not built yet: each route shows the placeholder page.
RouteTable PosApiRoutes::routes() {
  return placeholderRoutes({
      QStringLiteral("/pos-api"),
      QStringLiteral("/pos-api-login"),
  });
}
