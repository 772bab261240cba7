#pragma once

#include "config/view_model.h"

// The view model of the order-price route. The order-price screen only looks it up: the
// screen saves its order prices through the records itself.
class AddVariantOrderViewModel : public ViewModel {
  Q_OBJECT

 public:
  explicit AddVariantOrderViewModel(QObject* parent = nullptr) : ViewModel(parent) {}
};
