#include "modules/settings/settings_routes.h"

#include "ui/placeholder_screen.h"

// The screens of this module are not built yet: each route shows the placeholder page.
RouteTable SettingsRoutes::routes() {
  return placeholderRoutes({
      QStringLiteral("/settings"),
      QStringLiteral("/settings_type"),
      QStringLiteral("/abouts"),
      QStringLiteral("/language"),
      QStringLiteral("/initial-setup"),
  });
}
