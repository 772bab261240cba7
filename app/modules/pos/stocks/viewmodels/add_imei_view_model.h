#pragma once

#include "config/view_model.h"

// The view model of the serial-number entry route. The screen keeps its own state, so
// this one has nothing to hold or do; the route provides it all the same.
class AddImeiViewModel : public ViewModel {
  Q_OBJECT

 public:
  explicit AddImeiViewModel(QObject* parent = nullptr) : ViewModel(parent) {}
};
