#pragma once

#include <QList>

#include "config/async.h"
#include "config/json.h"
#include "config/view_model.h"
#include "modules/pos/stocks/models/stock_item_model.h"

// The stock's calls to the POS back-end: download of every stock row, upload of a stock
// entry and bulk delete. Created fresh for each call. Without a stored POS token nothing
// is sent and each call answers "Token expired, please login again!".
class ApiGoStockViewModel : public ViewModel {
  Q_OBJECT

 public:
  explicit ApiGoStockViewModel(QObject* parent = nullptr) : ViewModel(parent) {}

  // GET "/api/inventory" and stores its "data" rows (see stocks::AddViewModel::
  // saveIntoBackend). "sys_success" with the answer's "data" as data; "sys_error" for a
  // status other than 200 (nothing stored); "serve_backend_error" when the rows could
  // not be stored; the error's text for a failed request or an answer of the wrong shape.
  NotifyFuture sysDowload();

  // POST "/api/inventory/store" with {"items": [{"product_id": server id of the line's
  // product, "quantity", "type": "import"}], "isEdit"}. Status 200 or 201 gives "Lưu Stock
  // thành công" with the answer's "data"; another status the answer's "message", or "API
  // error" when it has none; a failed request or an answer that is no JSON its reason.
  NotifyFuture apiGoSave(const QList<StockItemModel>& lines, bool isEdit);

  // Deletes the stock rows of these server ids on "/api/stock/bulk-action" (see
  // PosApi::bulkDelete for the outcomes). Notifies when it starts and when the answer is in.
  NotifyFuture deleteIds(const QList<qint64>& serverIds);

  // The upload body of a stock entry.
  static Json storeBody(const QList<StockItemModel>& lines, bool isEdit);
};
