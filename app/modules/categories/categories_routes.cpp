#include "modules/categories/categories_routes.h"

#include "ui/placeholder_screen.h"

// The screens of this module are not built yet: each route shows the placeholder page.
RouteTable CategoriesRoutes::routes() {
  return placeholderRoutes({
      QStringLiteral("/category_index"),
      QStringLiteral("/category_detail"),
  });
}
