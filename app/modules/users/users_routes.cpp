#include "modules/users/users_routes.h"

#include "ui/placeholder_screen.h"

// The screens of this module are not built yet: each route shows the placeholder page.
RouteTable UsersRoutes::routes() {
  return placeholderRoutes({
      QStringLiteral("/user"),
      QStringLiteral("/login"),
      QStringLiteral("/register"),
  });
}
