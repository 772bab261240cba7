#pragma once

#include "config/notify_back.h"
#include "config/view_model.h"
#include "modules/pos/prints/models/print_template_model.h"

// The template editor's save.
class AddPrintTemplateViewModel : public ViewModel {
  Q_OBJECT

 public:
  explicit AddPrintTemplateViewModel(QObject* parent = nullptr) : ViewModel(parent) {}

  // A template marked default first clears every other template's mark, in the same
  // transaction as the save, so a failed save never loses the shop's default template.
  // Success "save_success" with the saved template as data; a failure carries the
  // error's text. A call while a save runs does nothing and answers a failure.
  NotifyBack saveData(PrintTemplateModel tpl);
};
