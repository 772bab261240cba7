#pragma once

#include "ui/route.h"

// The layouts module registers no routes.
struct LayoutsRoutes {
  static RouteTable routes() { return {}; }
};
