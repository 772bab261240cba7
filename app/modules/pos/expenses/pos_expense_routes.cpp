/*
 * Maps "/pos-expense" to the expense list screen. Both the list's and the form's view models are
 * provided first, because the screen reads them from the context.
 */
#include "modules/pos/expenses/pos_expense_routes.h"

#include "modules/pos/expenses/viewmodels/expense_view_model.h"
#include "modules/pos/expenses/views/index_screen.h"

RouteTable PosExpenseRoutes::routes() {
  return {
      {QStringLiteral("/pos-expense"),
       [](RouteContext& ctx) -> QWidget* {
         ctx.provide<AddExpenseViewModel>();
         ctx.provide<ExpenseViewModel>();
         return new expenses::IndexScreen(ctx);
       }},
  };
}
