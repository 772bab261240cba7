#include "modules/pos/settings/pos_setting_routes.h"

#include "ui/placeholder_screen.h"

// The screens of this module are not built yet: each route shows the placeholder page.
RouteTable PosSettingRoutes::routes() {
  return placeholderRoutes({
      QStringLiteral("/pos-setting"),
      QStringLiteral("/pos-setting-add"),
  });
}
