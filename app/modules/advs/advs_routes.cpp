#include "modules/advs/advs_routes.h"

#include "ui/placeholder_screen.h"

// The screens of this module are not built yet: each route shows the placeholder page.
RouteTable AdvsRoutes::routes() {
  return placeholderRoutes({
      QStringLiteral("/adv-update"),
      QStringLiteral("/adv-index"),
  });
}
