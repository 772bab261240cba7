#pragma once

#include "ui/route.h"

// The test page "/test".
struct PagesRoutes {
  static RouteTable routes();
};
