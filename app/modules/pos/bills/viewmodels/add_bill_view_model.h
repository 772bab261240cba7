#pragma once

#include "config/view_model.h"

// The stock-in form's view model: the form watches it; it holds nothing of its own yet.
class AddBillViewModel : public ViewModel {
  Q_OBJECT
 public:
  explicit AddBillViewModel(QObject* parent = nullptr) : ViewModel(parent) {}
};
