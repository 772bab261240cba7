#pragma once

#include "config/async.h"
#include "config/view_model.h"
#include "modules/pos/categories/models/pos_category_model.h"

// Saving the category form. The upload runs on its own: the result does not wait for it.
class CategoryAddViewModel : public ViewModel {
  Q_OBJECT

 public:
  explicit CategoryAddViewModel(QObject* parent = nullptr) : ViewModel(parent) {}

  // Stores the category (not uploaded yet, synced 0) and, when online, starts its upload.
  // "save_success" with the saved category (its local id filled) as data, or "save_error".
  NotifyBack saveData(const PosCategoryModel& category, bool isOnline);

  // Uploads a saved category and marks its row with the server id, synced 1 and the
  // answer's "updated_at". "save" when done; the server call's message when it failed;
  // "error" (reason as catchError) for an answer without a usable "data". The work does
  // not depend on this view model: it finishes after the form has closed.
  NotifyFuture apiGo(const PosCategoryModel& category);
};
