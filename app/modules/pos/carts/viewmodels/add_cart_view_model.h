#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include "config/notify_back.h"
#include "config/record_values.h"
#include "config/view_model.h"
#include "modules/pos/carts/models/cart_item_model.h"

class ProductModel;
class ProductVariantModel;

// What the sell screen hands to `saveCart`. The amounts come from the cart summary and
// are stored unchanged.
struct SaveCartRequest {
  bool copy = false;              // a copy of a stored sale: always stored as a new sale
  RecordValue::OptInt cartId{};   // the stored sale being edited; empty or 0 for a new one
  QList<CartItemModel> lines{};
  RecordValue::OptText paymentMethod{};
  QString status{};  // "draft" (save) or "paid" (pay)
  double total = 0;
  double totalCost = 0;
  double vatPercent = 0;
  double vatAmount = 0;
  double finalTotal = 0;
  RecordValue::OptInt guestId{};
  RecordValue::OptText guestName{};
  RecordValue::OptInt guestIdBackEnd{};
  qint64 userId = 0;
  RecordValue::OptText note{};
};

// The cart of the sell screen: the lines being sold and `saveCart`, which stores them as
// a sale. Every change of the cart replaces `items` and notifies.
//
// A catalogue line is known by its product and variant, a quick line (goods not in the
// catalogue) by `quickProductId`, a stored line by its id; a line without any of them is
// known by `localUid`, which the cart gives every line it takes.
class AddCartViewModel : public ViewModel {
  Q_OBJECT
 public:
  using ViewModel::ViewModel;

  QList<CartItemModel> items;

  // One more unit of a catalogue variant (`variant.stockQuantity` becomes the line's cap).
  NotifyBack addProductVariant(const ProductModel& product, const ProductVariantModel& variant);
  // The same by local ids; nothing happens when either is not found. Such a variant
  // carries no stock figure, so the line has no cap.
  NotifyBack addProductVariantById(qint64 productId, qint64 variantId);
  // One more unit of a quick line from {"name", "price_in", "price"}.
  NotifyBack addQuickProduct(const QVariantMap& map);
  // Sets the quantity of the cart's line matching `line` and takes its prices and
  // discount. A quantity below 1 or above the line's cap changes nothing.
  void updateCartItemQuantity(const CartItemModel& line, int quantity);
  // Removes every line of the cart matching `line`.
  void removeCartItem(const CartItemModel& line);
  // Replaces the lines with the stored lines of that sale (edit or copy).
  NotifyBack loadCartById(qint64 cartId);
  // Empties the cart (after a save or a cancel on the sell screen).
  void clear();

  // Stores the cart as a sale: "cart_save_success" (new sale or copy) or "update_success"
  // (edit) with the saved sale's local id as `data`. Refusals write nothing:
  // "save_in_progress", "cart_invalid", "cart_not_found", "cart_already_paid",
  // "stock_not_enough" (detail: product name, blank, variant name, " < ", required
  // quantity). The writes run in one transaction: "cart_save_failed" and "save_error"
  // leave the database as it was.
  NotifyBack saveCart(const SaveCartRequest& request);

 private:
  void replaceItems(QList<CartItemModel> lines);
  static quint64 nextUid();
};
