#pragma once

#include <QWidget>

#include "modules/pos/guest/models/guest_model.h"

// The customer detail sheet's content: the customer as given (it does not reload): up to
// five stars, a copy row for each non-blank of name, short name, phone, address and
// description (a tap copies the value as stored and says "Đã copy" for a second), the
// buttons "list" (the customer's sales) and "edit" (the form), which open above the
// sheet and leave it open beneath, and "close".
class GuestModal : public QWidget {
  Q_OBJECT
 public:
  explicit GuestModal(GuestModel customer, QWidget* parent = nullptr);
  const GuestModel& customer() const { return customer_; }

 Q_SIGNALS:
  void closeRequested();

 private:
  GuestModel customer_;
};

// Opens the detail sheet for `customer` over the window of `context` and returns at once.
void showGuestModal(QWidget* context, const GuestModel& customer);
