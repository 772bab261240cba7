#include "modules/pos/categories/pos_categories_routes.h"

#include "ui/placeholder_screen.h"

// The screens of this module are not built yet: each route shows the placeholder page.
RouteTable PosCategoriesRoutes::routes() {
  return placeholderRoutes({
      QStringLiteral("/pos-category"),
      QStringLiteral("/pos-category-add"),
      QStringLiteral("/pos-unit"),
      QStringLiteral("/pos-unit-add"),
  });
}
