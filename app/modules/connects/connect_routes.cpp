#include "modules/connects/connect_routes.h"

#include "ui/placeholder_screen.h"

// The screens of this module are not built yet: each route shows the placeholder page.
RouteTable ConnectRoutes::routes() {
  return placeholderRoutes({
      QStringLiteral("/connect"),
      QStringLiteral("/connect-login"),
  });
}
