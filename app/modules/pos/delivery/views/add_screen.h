#pragma once

#include <QWidget>

#include "config/record_values.h"
#include "ui/route.h"

class AddDeliveryViewModel;
class BusySaveButton;
class QCheckBox;
class QLineEdit;

namespace delivery {

// The carrier form ("/pos-delivery-add"): a new carrier, or the DeliveryModel given
// under "record", updated in place. It closes with the NotifyBack of a successful save.
// The key and the secret are typed hidden.
class AddScreen : public QWidget {
  Q_OBJECT
 public:
  explicit AddScreen(RouteContext& ctx, QWidget* parent = nullptr);

  // A blank name is refused with "name_required"; a press while saving is ignored.
  void save();

 private:
  void refresh();

  AddDeliveryViewModel* vm_;
  RecordValue::OptInt id_;
  RecordValue::OptInt idBackend_;
  QLineEdit* name_;
  QLineEdit* description_;
  QLineEdit* apiUrl_;
  QLineEdit* apiKey_;
  QLineEdit* apiSecret_;
  QCheckBox* isDefault_;
  BusySaveButton* save_;
};

}  // namespace delivery
