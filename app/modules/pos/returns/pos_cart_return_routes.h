#pragma once

#include "ui/route.h"

// The module's routes; merged into the application's table by AppRoutes.
struct PosCartReturnRoutes {
  static RouteTable routes();
};
