#include "modules/pos/guest/guest_routes.h"

#include "ui/placeholder_screen.h"

// The screens of this module are not built yet: each route shows the placeholder page.
RouteTable GuestRoutes::routes() {
  return placeholderRoutes({
      QStringLiteral("/pos-guest"),
      QStringLiteral("/pos-guest-add"),
  });
}
