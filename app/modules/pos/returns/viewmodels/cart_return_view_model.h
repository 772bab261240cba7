#pragma once

#include "config/view_model.h"

// The view model of the returns route: one number, no operations yet.
class CartReturnViewModel : public ViewModel {
  Q_OBJECT

 public:
  explicit CartReturnViewModel(QObject* parent = nullptr) : ViewModel(parent) {}

  int value = 0;
};
