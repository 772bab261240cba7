#pragma once

#include "config/view_model.h"

// The sell screen's own observable; it carries no state of its own.
class PosViewModel : public ViewModel {
  Q_OBJECT
 public:
  using ViewModel::ViewModel;
};
