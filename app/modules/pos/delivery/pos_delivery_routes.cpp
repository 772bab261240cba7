#include "modules/pos/delivery/pos_delivery_routes.h"

#include "ui/placeholder_screen.h"

// The screens of this module are not built yet: each route shows the placeholder page.
RouteTable PosDeliveryRoutes::routes() {
  return placeholderRoutes({
      QStringLiteral("/pos-delivery"),
      QStringLiteral("/pos-delivery-add"),
  });
}
