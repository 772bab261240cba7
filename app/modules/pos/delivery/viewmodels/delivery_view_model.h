#pragma once

#include <QList>
#include <QString>

#include "config/notify_back.h"
#include "config/view_model.h"
#include "modules/pos/delivery/models/delivery_model.h"

// The carrier list: the 20 newest carriers, narrowed on screen by the search text.
class DeliveryViewModel : public ViewModel {
  Q_OBJECT

 public:
  explicit DeliveryViewModel(QObject* parent = nullptr) : ViewModel(parent) {}

  int page = 1;
  int pageSize = DeliveryModel::kPageSize;
  QList<DeliveryModel> deliveries;
  QString keyword;  // the search text; every load empties it

  // A failure keeps the carriers shown and goes to the debug console.
  void loadDatas();
  // The loaded carriers whose folded name contains the folded keyword.
  void setKeyword(const QString& text);
  QList<DeliveryModel> shown() const;
  // "select_items_to_delete" for none; "delete_success" or "delete_error".
  NotifyBack deleteMultiple(const QList<qint64>& ids);
};

// The carrier form's save.
class AddDeliveryViewModel : public ViewModel {
  Q_OBJECT

 public:
  explicit AddDeliveryViewModel(QObject* parent = nullptr) : ViewModel(parent) {}

  // "save_success" with the saved carrier as data, or "save_error" (nothing stored).
  NotifyBack saveData(DeliveryModel carrier);
};
