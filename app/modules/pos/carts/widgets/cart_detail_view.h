#pragma once

#include <QFrame>
#include <functional>

#include "modules/pos/carts/models/cart_model.h"

class TurningIconButton;

// What one sale shows beyond its row, in the three places that present it: the panel
// under a row of the sales list, the sheet of the list's line view, and the sheet of the
// line search. The actions are the owner's: it passes a callback for each it offers.
class CartDetailView : public QFrame {
  Q_OBJECT
 public:
  enum class Mode { Panel, LineSheet, SearchSheet };

  struct Actions {
    std::function<void()> edit;
    std::function<void()> copy;
    std::function<void()> giveBack;
    std::function<void()> goodsReturn;
    std::function<void()> print;
    std::function<void()> picture;
    std::function<void()> invoice;  // only while tax is on
    std::function<void()> note;
    std::function<void()> close;    // sheets: "Đóng"
  };

  CartDetailView(const CartModel& cart, Mode mode, bool enableTax, bool invoiceMarked, Actions actions,
                 QWidget* parent = nullptr);

  // The panel's e-invoice button, red and turned while the route's sale is marked;
  // unmarking turns it back.
  TurningIconButton* invoiceButton() const { return invoice_; }
  void setInvoiceMarked(bool marked);

  // The VAT percent as a decimal with its fraction: 10 -> "10.0", 8.5 -> "8.5".
  static QString vatPercentText(double percent);
  // A note is shown as text from 4 characters on.
  static bool showsNote(const RecordValue::OptText& note) { return note && note->size() >= 4; }

 private:
  TurningIconButton* invoice_ = nullptr;
};
