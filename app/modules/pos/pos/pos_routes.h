#pragma once

#include "ui/route.h"

// The POS shell's routes: the sell screen, the POS hub and the backup screen.
struct PosRoutes {
  static RouteTable routes();
};
