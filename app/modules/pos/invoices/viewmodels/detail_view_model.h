#pragma once

#include <QString>
#include <optional>

#include "config/view_model.h"

namespace invoices {

// The editor's result: a status and, on failure, why.
struct notifyBack {
  bool status = false;
  std::optional<QString> message;
};

struct TemplateInput {
  qint64 id = 0;  // 0 for a new template
  QString name;
  QString header;
  QString body;
  QString footer;
  QString logoUrl;
  bool isDefault = false;
};

// Saving a printed-invoice template. At most one template is the default: marking a
// second one is refused until the first is cleared.
class DetailViewModel : public ViewModel {
  Q_OBJECT
 public:
  explicit DetailViewModel(QObject* parent = nullptr) : ViewModel(parent) {}

  // (true) when saved; (false, "Only select 1 template default.") when another template
  // is the default; (false, the error) on a database failure.
  notifyBack saveData(const TemplateInput& input);
};

}  // namespace invoices
