#pragma once

#include <QList>

#include "config/async.h"
#include "config/json.h"
#include "config/view_model.h"
#include "modules/pos/stocks/models/stock_item_model.h"

namespace stocks {

// Saving a stock entry, and storing the stock rows downloaded from the POS back-end.
// (The customer module has its own AddViewModel, hence the module's namespace.)
class AddViewModel : public ViewModel {
  Q_OBJECT

 public:
  explicit AddViewModel(QObject* parent = nullptr) : ViewModel(parent) {}

  // Suggestions of the entry's SKU field show at most this many products.
  static constexpr int kSuggestionLimit = 50;

  // The entry's lines of one product: one per variant that has a local id, in the
  // variants' order; the quantity is the variant's current stock level in correction mode
  // (`edit`; 0 without a stock row), else 0. None for an unknown product, a product
  // without variants or a database error.
  static QList<StockItemModel> linesOfProduct(qint64 productId, bool edit);
  // The lines of the product the code stands for (ProductModel::findByCode, as the code
  // field found it); none when no product has it.
  static QList<StockItemModel> linesOfSku(const QString& sku, bool edit);
  // The first kSuggestionLimit products matching the text (the product keyword rule);
  // none for a blank text or a database error.
  static QList<ProductModel> suggestionsFor(const QString& text);

  // Writes every line's stock level in one transaction: `edit` sets it to the line's
  // quantity, otherwise the quantity is added (a pair without a stock row gets one, even
  // for quantity 0). No stock-history row is written. When online the lines are then
  // uploaded. "empty" without lines; "save_in_progress" while an earlier save still runs;
  // "update_success" / "create_success"; "Lỗi: " + error when the lines could not be
  // written (then none is). A refused upload still answers success, since the stock is
  // booked: "save_success_but_sys_error" with the upload's message as catchError (a
  // failure would keep the entry's lines and a second press would book them twice).
  NotifyFuture saveStockItems(const QList<StockItemModel>& lines, bool edit, bool isOnline);

  // Stores the rows of the server's stock list ({"id", "product_id", "variant_id_backend",
  // "quantity"}) in one transaction. A row names its product by server id and its variant
  // by the variant's server id, else the product's only variant; a row whose product or
  // variant has no local match is skipped with a "⚠️" line on the debug console. A row
  // already stored under its server id is updated in place. A row that cannot be stored
  // (a quantity that is no whole number, an id past 64 bits, a refused statement) is
  // skipped with a "⚠️" line, and every other row is still stored. "save success" with
  // data {"stored": n, "skipped": m}; "Lỗi: " + error when the transaction itself fails,
  // then nothing is stored.
  NotifyBack saveIntoBackend(const Json& rows);

  // The stock list's menu entry "upload_to_serve". A bulk upload of stock rows does not
  // exist: nothing is sent and the answer says so ("upload_not_available").
  NotifyBack uploadToServe();
};

}  // namespace stocks
