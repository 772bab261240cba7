#pragma once

#include "config/async.h"
#include "config/view_model.h"
#include "modules/pos/categories/models/unit_model.h"

// Saving the unit form. While online the result comes after the upload has ended.
class UnitAddViewModel : public ViewModel {
  Q_OBJECT

 public:
  explicit UnitAddViewModel(QObject* parent = nullptr) : ViewModel(parent) {}

  // Stores the unit (a unit marked as default takes the mark from every other unit, in
  // the same transaction) and, when online, uploads it and waits. "save_success" with the
  // saved unit as data once the unit is stored, whatever the upload gave; "save_error"
  // when it could not be stored; "save_in_progress" while an earlier save still runs
  // (nothing is stored twice).
  NotifyFuture saveData(const UnitModel& unit, bool isOnline);

  // Uploads a saved unit and marks its row with the server id, synced 1 and the answer's
  // "updated_at". "update" when done; the server call's message when it failed; "error"
  // (reason as catchError) for an answer without a usable "data".
  NotifyFuture apiGo(const UnitModel& unit);
};
