/*
 * Holds the lines of the sale being built and stores the sale. Each change copies items, edits the
 * copy and hands it to replaceItems, which gives unnumbered lines a local uid and notifies
 * listeners. A line is found by its quick id, its local uid or its product and variant, depending
 * on its kind. saveCart checks the request and then, inside one transaction, refuses a paid edit
 * or a stock shortfall before writing the sale, its lines, the stock and the inventory log.
 */
#include "modules/pos/carts/viewmodels/add_cart_view_model.h"

#include <QDebug>
#include <QSet>
#include <atomic>
#include <chrono>
#include <exception>

#include "config/format_helpers.h"
#include "config/sql.h"
#include "modules/pos/carts/models/cart_model.h"
#include "modules/pos/categories/models/unit_model.h"
#include "modules/pos/products/models/product_model.h"
#include "modules/pos/products/models/product_variant_model.h"
#include "modules/pos/stocks/models/inventory_log_model.h"
#include "modules/pos/stocks/services/inventory_service.h"

namespace {
// The type of a line entered by name and price, with no product behind it.
const QString kQuick = QStringLiteral("quick");

// Microseconds since the epoch, never the same value twice in one run: two quick lines
// made within one microsecond would otherwise be one line to the cart.
qint64 newQuickProductId() {
  // Kept for the whole run, so the value only grows: a clock that stands still or goes back still
  // gives last + 1.
  static qint64 last = 0;
  const qint64 now =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  // Two calls in the same microsecond at 1000 give 1000 and then 1001.
  last = qMax(now, last + 1);
  return last;
}

// Compares optionals, so two lines without product and variant, such as quick lines, also count as
// the same here.
bool sameVariant(const CartItemModel& a, const CartItemModel& b) {
  return a.productId == b.productId && a.variantId == b.variantId;
}

// Thrown inside the save for a failure that is not a database error but must roll back.
struct SaveFailed {
  QString message;
};
}  // namespace

quint64 AddCartViewModel::nextUid() {
  // Atomic and starting at 0 with a pre-increment, so the first uid is 1 and 0 can mean no uid
  // yet.
  static std::atomic<quint64> counter{0};
  return ++counter;
}

void AddCartViewModel::replaceItems(QList<CartItemModel> lines) {
  // Lines from the database or a new line come with uid 0 and get one here; a line that already
  // has one keeps it, so the line dialog can find it again.
  for (CartItemModel& line : lines)
    if (line.localUid == 0) line.localUid = nextUid();
  items = std::move(lines);
  safeNotify();
}

NotifyBack AddCartViewModel::addProductVariant(const ProductModel& product, const ProductVariantModel& variant) {
  try {
    QString unitName;
    // Without a unit id, or when that unit is gone, the line shows no unit name.
    if (product.unitId) {
      if (const auto unit = UnitModel::find(*product.unitId)) unitName = unit->name;
    }
    // The edit works on a copy, so a throw from a lookup leaves items and the screen as they were.
    QList<CartItemModel> lines = items;
    auto found = std::find_if(lines.begin(), lines.end(), [&](const CartItemModel& line) {
      return line.productId == product.id && line.variantId == variant.id;
    });
    if (found != lines.end()) {
      // No cap here: adding may pass the stock; the stock check of the payment catches it.
      found->quantity += 1;
      found->updateTotal();
    } else {
      // The name is the product name, a space and the variant name, so a variant without a name
      // leaves a trailing space.
      lines.append(CartItemModel({.cartId = 0,
                                  .name = product.name + QLatin1Char(' ') + variant.name.value_or(QString()),
                                  .quantity = 1,
                                  .sku = product.sku,
                                  .unitName = unitName,
                                  .price = variant.price,
                                  .discount = 0,
                                  .priceIn = variant.priceIn,
                                  .productId = product.id,
                                  .productIdBackEnd = product.idBackend,
                                  .totalStrockQuantity = variant.stockQuantity,
                                  .variantId = variant.id,
                                  .variantIdBackEnd = variant.idBackend}));
    }
    // Adding a variant already present raises its quantity by 1 and replaces the list as a whole.
    replaceItems(std::move(lines));
    return NotifyBack::ok(QStringLiteral("success"));
  } catch (const std::exception& e) {
    qWarning().noquote() << "❌ addProductVariant error:" << e.what();
    return NotifyBack::fail(QStringLiteral("error"), QString::fromUtf8(e.what()));
  }
}

NotifyBack AddCartViewModel::addProductVariantById(qint64 productId, qint64 variantId) {
  try {
    const auto product = ProductModel::find(productId);
    const auto variant = ProductVariantModel::find(variantId);
    // Either lookup missing gives not_found before any line is touched.
    if (!product || !variant) return NotifyBack::fail(QStringLiteral("not_found"));
    return addProductVariant(*product, *variant);
  } catch (const std::exception& e) {
    qWarning().noquote() << "❌ addProductVariantById error:" << e.what();
    return NotifyBack::fail(QStringLiteral("error"), QString::fromUtf8(e.what()));
  }
}

NotifyBack AddCartViewModel::addQuickProduct(const QVariantMap& map) {
  try {
    QString unitName;
    // Quick lines take the default unit's name, or none when there is no default unit.
    if (const auto unit = UnitModel::findIsDefault()) unitName = unit->name;
    const QString name = map.value(QStringLiteral("name")).toString();
    QList<CartItemModel> lines = items;
    auto found = std::find_if(lines.begin(), lines.end(),
                              [&](const CartItemModel& line) { return line.isQuick() && line.name == name; });
    if (found != lines.end()) {
      found->quantity += 1;
      found->updateTotal();
    } else {
      // Each new quick line gets its own quickProductId, the key that updateCartItemQuantity and
      // removeCartItem use to find it.
      lines.append(CartItemModel({.cartId = 0,
                                  .name = name,
                                  .quantity = 1,
                                  .sku = std::nullopt,
                                  .unitName = unitName,
                                  .price = toDouble(map.value(QStringLiteral("price"))),
                                  .discount = 0,
                                  .priceIn = toDouble(map.value(QStringLiteral("price_in"))),
                                  .quickProductId = newQuickProductId(),
                                  .totalStrockQuantity = 1,
                                  .type = kQuick}));
    }
    replaceItems(std::move(lines));
    return NotifyBack::ok(QStringLiteral("success"));
  } catch (const std::exception& e) {
    qWarning().noquote() << "❌ addQuickProduct error:" << e.what();
    return NotifyBack::fail(QStringLiteral("error"), QString::fromUtf8(e.what()));
  }
}

void AddCartViewModel::updateCartItemQuantity(const CartItemModel& line, int quantity) {
  // A quantity below 1 is ignored, not treated as a removal.
  if (quantity < 1) return;
  // Refused silently: the line table shows the cap itself.
  if (line.totalStrockQuantity && quantity > *line.totalStrockQuantity) return;
  QList<CartItemModel> lines = items;
  auto matches = [&](const CartItemModel& candidate) {
    // Quick lines match by quick id, lines without a product by their local uid, and all others by
    // product and variant.
    if (line.quickProductId) return candidate.quickProductId == line.quickProductId;
    if (!line.productId || *line.productId < 1) return line.localUid != 0 && candidate.localUid == line.localUid;
    return sameVariant(candidate, line);
  };
  auto found = std::find_if(lines.begin(), lines.end(), matches);
  if (found == lines.end()) return;
  found->quantity = quantity;
  // The price fields are taken from the dialog too, and updateTotal recomputes the line from them.
  found->name = line.name;  // the line dialog may rename a quick line
  found->priceIn = line.priceIn;
  found->price = line.price;
  found->discount = line.discount;
  found->updateTotal();
  replaceItems(std::move(lines));
}

void AddCartViewModel::removeCartItem(const CartItemModel& line) {
  QList<CartItemModel> lines = items;
  // A stored id wins, then product and variant, then quick id; removeIf drops every line that
  // matches, not only the first.
  lines.removeIf([&](const CartItemModel& candidate) {
    if (line.id) return candidate.id == line.id;
    if (!line.quickProductId) return sameVariant(candidate, line);
    return candidate.quickProductId == line.quickProductId;
  });
  replaceItems(std::move(lines));
}

NotifyBack AddCartViewModel::loadCartById(qint64 cartId) {
  try {
    // Lines loaded from the database get their local uids in replaceItems.
    replaceItems(CartItemModel::getByCartId(cartId));
    return NotifyBack::ok(QStringLiteral("success"));
  } catch (const std::exception& e) {
    qWarning().noquote() << "❌ loadCartById error:" << e.what();
    return NotifyBack::fail(QStringLiteral("error"), QString::fromUtf8(e.what()));
  }
}

void AddCartViewModel::clear() { replaceItems({}); }

NotifyBack AddCartViewModel::saveCart(const SaveCartRequest& request) {
  // A second save while one runs (a listener of the first one's notification) would
  // store the sale twice and take its stock twice.
  if (isLoading()) return NotifyBack::fail(QStringLiteral("save_in_progress"));
  BusyGuard busy(this);  // notifies now and when the save ends

  const QList<CartItemModel>& lines = request.lines;
  qint64 quantity = 0;
  // The sale's quantity is the sum of its line quantities: lines of 2 and 3 give 5.
  for (const CartItemModel& line : lines) quantity += line.quantity;
  if (lines.isEmpty() || quantity <= 0 || request.total <= 0 || request.finalTotal <= 0)
    return NotifyBack::fail(QStringLiteral("cart_invalid"));

  try {
    // The transaction begins (BEGIN IMMEDIATE, the write lock) before the rules are read:
    // a worker (a restore, the full download) can then commit nothing between the stock
    // or status read here and the writes below. A refusal returns before any write and the
    // transaction rolls back.
    SqlTransaction transaction;
    // A copy always makes a new sale, even when the request carries a cart id.
    const bool isEdit = !request.copy && request.cartId.value_or(0) > 0;
    std::optional<CartModel> stored;
    if (isEdit) {
      stored = CartModel::find(*request.cartId);
      if (!stored) return NotifyBack::fail(QStringLiteral("cart_not_found"));
      // A paid sale cannot be edited; this returns before any write.
      if (stored->status == QStringLiteral("paid")) return NotifyBack::fail(QStringLiteral("cart_already_paid"));
    }
    // 0 for a new sale or a copy, so save inserts instead of updating.
    const qint64 cartId = isEdit ? *request.cartId : 0;
    const bool becomesPaid = request.status == QStringLiteral("paid");
    // Built once and used both for the stock check and for the decrease, so both see the same
    // lines.
    const QList<InventoryLine> stockLines = CartItemModel::inventoryLines(lines);

    if (becomesPaid) {
      const StockCheckResult check = InventoryService::checkStock(stockLines);
      if (!check.success) {
        const auto product = check.productId ? ProductModel::find(*check.productId) : std::nullopt;
        const auto variant = check.variantId ? ProductVariantModel::find(*check.variantId) : std::nullopt;
        // A shortfall without a product or variant to name is raised as an exception rather than
        // shown as a stock message.
        if (!product || !variant)
          throw DatabaseError(QStringLiteral("No product or variant for the short line (product %1, variant %2)")
                                  .arg(check.productId.value_or(0))
                                  .arg(check.variantId.value_or(0)));
        // The message reads like "Tea Large < 3", with the required quantity from the check.
        return NotifyBack::fail(QStringLiteral("stock_not_enough"),
                                product->name + QLatin1Char(' ') + variant->name.value_or(QString()) +
                                    QStringLiteral(" < ") + QString::number(check.required.value_or(0)));
      }
    }

    // Nothing is written up to here. From here on every write is one unit: removed lines,
    // the sale, its lines, the stock and its history are all stored or none is.
    QString name = lines.first().name;
    // Three lines starting with "Tea" name the sale "Tea (+2  )".
    if (lines.size() > 1) name += QStringLiteral(" (+%1  )").arg(lines.size() - 1);

    if (isEdit) {
      // On an edit, stored lines whose ids are not in the request are deleted; lines without an id
      // are new and are written below.
      QSet<qint64> kept;
      for (const CartItemModel& line : lines)
        if (line.id) kept.insert(*line.id);
      for (const CartItemModel& storedLine : CartItemModel::getByCartId(cartId))
        if (storedLine.id && !kept.contains(*storedLine.id)) CartItemModel::deleteById(*storedLine.id);
    }

    CartModel cart(name, request.guestId, quantity, request.status, request.userId, request.finalTotal, request.total,
                   request.totalCost, request.vatAmount, request.vatPercent);
    // The server id of the stored sale is kept on an edit, so saveIntoBackend can still match it
    // by that id later.
    cart.id = cartId;
    if (stored) cart.idBackEnd = stored->idBackEnd;
    cart.guestName = request.guestName;
    cart.guestIdBackEnd = request.guestIdBackEnd;
    cart.paymentMethod = request.paymentMethod;
    cart.note = request.note;
    CartModel::save(cart);
    // Thrown rather than returned so that commit is skipped and the removed lines are not lost.
    if (cart.id.value_or(0) <= 0) throw SaveFailed{QStringLiteral("cart_save_failed")};
    const qint64 savedId = *cart.id;

    // The copy flag is passed to each line save along with the saved sale's id.
    for (const CartItemModel& line : lines) CartItemModel::save(savedId, request.copy, line);

    if (becomesPaid) {
      // The stock decrease only runs when the sale becomes paid, and it gets the sale's id.
      InventoryService::decreaseStock(stockLines, savedId);
      for (const CartItemModel& line : lines) {
        // Lines without a product or variant, such as quick lines, get no inventory log entry.
        if (!line.productId || !line.variantId) continue;
        InventoryLogModel::insert(InventoryLogModel{.productId = *line.productId,
                                                    .variantId = *line.variantId,
                                                    .quantity = line.quantity,
                                                    .type = QStringLiteral("out")});
      }
    }
    // Only this commit makes the removed lines, the sale, its lines, the stock and the log
    // lasting.
    transaction.commit();
    return NotifyBack::ok(isEdit ? QStringLiteral("update_success") : QStringLiteral("cart_save_success"), savedId);
  } catch (const SaveFailed& failure) {
    return NotifyBack::fail(failure.message);
  } catch (const std::exception& e) {
    // Any other error is logged and reported as the generic save_error, with no detail for the
    // caller.
    qDebug().noquote() << "Save failed: " + QString::fromUtf8(e.what());
    return NotifyBack::fail(QStringLiteral("save_error"));
  }
}
