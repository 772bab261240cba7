#pragma once

#include "ui/route.h"

// The application's merged route table, which every navigator resolves names through.
struct AppRoutes {
  // Built once, on first use.
  static const RouteTable& routes();
  // The module tables in merge order; a later table replaces an earlier entry.
  static QList<RouteTable> tables();
};
