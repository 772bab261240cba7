#pragma once

#include "config/view_model.h"

namespace threads {

// The view models of the thread pages; the pages hold no data yet.
class AddViewModel : public ViewModel {
  Q_OBJECT
 public:
  using ViewModel::ViewModel;
};

class SearchViewModel : public ViewModel {
  Q_OBJECT
 public:
  using ViewModel::ViewModel;
};

}  // namespace threads
