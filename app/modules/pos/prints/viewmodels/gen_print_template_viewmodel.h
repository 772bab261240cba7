#pragma once

#include <QList>

#include "config/notify_back.h"
#include "modules/pos/prints/models/print_template_model.h"

// The four sample label templates ("Gen Auto"): created, or refreshed in place when a
// template of the same name and type exists, so a second run keeps their ids.
class GenPrintTemplateViewmodel {
 public:
  // The samples as they are written, in order.
  static QList<PrintTemplateModel> sampleTemplates();
  // Success "save_success" with the four stored models (QList<PrintTemplateModel>) as
  // data. A failed write throws on to the caller; the samples stored before it stay.
  static NotifyBack createSampleTemplates();
};
