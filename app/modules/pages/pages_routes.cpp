/*
 * Maps "/test" to a factory that builds a new test page on each call.
 */
#include "modules/pages/pages_routes.h"

#include "modules/pages/home_test.h"

RouteTable PagesRoutes::routes() {
  return {{QStringLiteral("/test"), [](RouteContext&) -> QWidget* { return new HomeTest; }}};
}
