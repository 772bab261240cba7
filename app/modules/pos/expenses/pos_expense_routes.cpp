#include "modules/pos/expenses/pos_expense_routes.h"

#include "ui/placeholder_screen.h"

// The screens of this module are not built yet: each route shows the placeholder page.
RouteTable PosExpenseRoutes::routes() {
  return placeholderRoutes({
      QStringLiteral("/pos-expense"),
  });
}
