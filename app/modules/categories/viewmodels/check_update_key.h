#pragma once

#include "config/view_model.h"

namespace categories {

// An observable without state that the category page's route provides; nothing reads it.
class CheckUpdateKey : public ViewModel {
  Q_OBJECT
 public:
  using ViewModel::ViewModel;
};

}  // namespace categories
