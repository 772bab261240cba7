#pragma once

#include <QString>

#include "config/async.h"
#include "config/view_model.h"
#include "modules/pos/carts/models/cart_model.h"

// The receipt of one sale as a PDF document ("pdf") or a PNG picture ("image"), opened
// with the system's program: the PDF itself, the picture's folder. Created by the calling
// screen for each print.
class CartPrintViewmodel : public ViewModel {
  Q_OBJECT

 public:
  explicit CartPrintViewmodel(QObject* parent = nullptr) : ViewModel(parent) {}

  // Reads the seller's data, the customer and the lines, writes the document and opens
  // it; finishes when the opener has ended, with the written file's path as `data`. Any
  // failure (a sale without a local id, fonts, folder, write) is written to the debug
  // console and gives a failed result: nothing is opened. Another kind does nothing.
  NotifyFuture view(const CartModel& cart, const QString& kind);
};
