#include "modules/pos/stocks/stocks_routes.h"

#include "ui/placeholder_screen.h"

// The screens of this module are not built yet: each route shows the placeholder page.
RouteTable StocksRoutes::routes() {
  return placeholderRoutes({
      QStringLiteral("/pos-stock"),
      QStringLiteral("/pos-inventory-log"),
      QStringLiteral("/pos-stock-alert"),
      QStringLiteral("/pos-stock-add"),
      QStringLiteral("/pos-stock-add-imei"),
  });
}
