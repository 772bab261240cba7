#pragma once

#include "config/view_model.h"

namespace bills {

// The portal login route's own view model: it holds nothing; the screen keeps its fields
// and ImportAutoViewModel does the work.
class LoginViewModel : public ViewModel {
  Q_OBJECT
 public:
  explicit LoginViewModel(QObject* parent = nullptr) : ViewModel(parent) {}
};

}  // namespace bills
