#pragma once

#include <optional>

#include "config/notify_back.h"
#include "config/view_model.h"

namespace pos_settings {

// The form of one POS setting.
class AddViewModel : public ViewModel {
  Q_OBJECT
 public:
  using ViewModel::ViewModel;

  // Whether the name typed for a new entry is taken already.
  bool isNameExists() const { return nameExists_; }

  // Live check of the title field: sets the flag (false for an empty name) and
  // notifies. A failed look-up counts as not taken; the save checks again.
  void checkNameRealtime(const QString& name);

  // Stores an entry. For a new entry (`id` empty) the name must be free; an edit
  // (`id` given) updates that entry by its id. "save_success" when stored;
  // "name_exists" for a taken name; "required" for an empty name; "save_error" (reason as
  // catchError) when the database refused; "save_in_progress" while a save runs.
  NotifyBack saveData(const QString& description, const QString& name, const QString& type, const QString& value,
                      std::optional<qint64> id = std::nullopt);

 private:
  NotifyBack store(const QString& description, const QString& name, const QString& type, const QString& value,
                   std::optional<qint64> id);

  bool nameExists_ = false;
};

}  // namespace pos_settings
