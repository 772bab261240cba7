#include "modules/adbs/adbs_routes.h"

#include "ui/placeholder_screen.h"

// The screens of this module are not built yet: each route shows the placeholder page.
RouteTable AdbsRoutes::routes() {
  return placeholderRoutes({
      QStringLiteral("/adb_index"),
  });
}
