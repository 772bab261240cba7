#pragma once

#include "config/view_model.h"

namespace connects {

// The view model of the connect route. The screen holds nothing in it yet: the route
// provides it so the connect form has its own scope.
class AuthServeViewModel : public ViewModel {
  Q_OBJECT
};

}  // namespace connects
