/*
 * Carries the stock's calls to the back-end. A download fetches the inventory list and stores its
 * "data" rows through a temporary stocks::AddViewModel. A save posts an entry's lines, and a
 * delete forwards server ids to PosApi::bulkDelete. Each reply is sorted in a fixed order into one
 * NotifyBack: a missing token first, then no answer, then the status and the shape of the body.
 * Download and delete notify when they start and again once the reply is handled.
 */
#include "modules/pos/stocks/viewmodels/api_go_stock_view_model.h"

#include <QDebug>

#include "config/pos_api.h"
#include "modules/pos/stocks/viewmodels/add_view_model.h"

namespace {
// Both reply handlers use this message when the reply's outcome is NoToken.
const QString kTokenExpired = QStringLiteral("Token expired, please login again!");

// The reason of a reply that brought no answer (damaged token record, missing base
// address, failed request).
QString reasonOf(const PosReply& reply) {
  return reply.error.isEmpty() ? QStringLiteral("request failed") : reply.error;
}
}  // namespace

Json ApiGoStockViewModel::storeBody(const QList<StockItemModel>& lines, bool isEdit) {
  Json items = Json::array();
  for (const StockItemModel& line : lines) {
    // Only the product's server id is sent, not the variant, so two variants of one product give
    // two items with the same product_id. Every item is typed "import", in correction mode too;
    // only "isEdit" carries the mode.
    items.push_back(Json{{"product_id", RecordValue::json(line.productIdBackend)},
                         {"quantity", line.quantity},
                         {"type", "import"}});
  }
  return Json{{"items", items}, {"isEdit", isEdit}};
}

NotifyFuture ApiGoStockViewModel::sysDowload() {
  safeNotify();
  return PosApi::get(QStringLiteral("/api/inventory"), {.contentTypeOnGet = true})
      .then(this, [this](const PosReply& reply) {
        NotifyBack result;
        if (reply.outcome == PosReply::Outcome::NoToken) {
          result = NotifyBack::fail(kTokenExpired);
        } else if (!reply.answered()) {
          qWarning().noquote() << "❌ sysDowload stock error: " + reasonOf(reply);
          result = NotifyBack::fail(reasonOf(reply));
        } else if (reply.status != 200) {
          // Any status other than 200 stores nothing, and the status goes along as the third
          // argument.
          result = NotifyBack::fail(QStringLiteral("sys_error"), {}, reply.status);
        } else {
          const Json answer = reply.json();
          // "data" is read only from an object answer. A list answer or an unparseable one gives
          // null here, and the discard check below runs first, so text that is no JSON gets its
          // own message.
          const Json data = answer.is_object() ? answer.value("data", Json()) : Json();
          if (answer.is_discarded()) {
            result = NotifyBack::fail(QStringLiteral("answer is not JSON"));
          } else if (!data.is_array()) {
            qDebug().noquote() << "❌ sysDowload stock: answer without a \"data\" list: " + JsonUtil::dump(answer);
            result = NotifyBack::fail(QStringLiteral("\"data\" is not a list"));
          } else {
            qDebug().noquote() << "📦 sysDowload stock rows: " + QString::number(data.size());
            // This local instance is used only for its storing. It is not shown anywhere, and
            // saveIntoBackend neither takes a busy guard nor notifies.
            stocks::AddViewModel store;
            const NotifyBack stored = store.saveIntoBackend(data);
            if (stored.status) {
              // Skipped rows do not make the download fail; they are only logged.
              const int skipped = stored.data.toMap().value(QStringLiteral("skipped")).toInt();
              if (skipped > 0) qDebug().noquote() << "⚠️ sysDowload stock rows skipped: " + QString::number(skipped);
              // The returned data is every row received, whether it was stored or skipped.
              result = NotifyBack::ok(QStringLiteral("sys_success"), JsonUtil::toVariant(data));
            } else {
              qWarning().noquote() << "❌ sysDowload stock: " + stored.message;
              result = NotifyBack::fail(QStringLiteral("serve_backend_error"), stored.message);
            }
          }
        }
        // This notify runs in every branch, after the result has been set.
        safeNotify();
        return result;
      });
}

NotifyFuture ApiGoStockViewModel::apiGoSave(const QList<StockItemModel>& lines, bool isEdit) {
  return PosApi::post(QStringLiteral("/api/inventory/store"), storeBody(lines, isEdit))
      .then(this, [](const PosReply& reply) {
        if (reply.outcome == PosReply::Outcome::NoToken) return NotifyBack::fail(kTokenExpired);
        if (!reply.answered()) {
          qWarning().noquote() << "❌ apiGoSave stock error: " + reasonOf(reply);
          return NotifyBack::fail(reasonOf(reply));
        }
        const Json answer = reply.json();
        // The parse check comes before the status check, so even a 201 with an unparseable body
        // fails.
        if (answer.is_discarded()) {
          const QString error = QStringLiteral("answer of status %1 is not JSON").arg(reply.status);
          qWarning().noquote() << "❌ apiGoSave stock error: " + error;
          return NotifyBack::fail(error);
        }
        if (reply.isSuccess({200, 201})) {
          // data stays an empty QVariant when the answer has no "data".
          const QVariant data = answer.is_object() && answer.contains("data") ? JsonUtil::toVariant(answer["data"]) : QVariant();
          return NotifyBack::ok(QStringLiteral("Lưu Stock thành công"), data);
        }
        const Json message = answer.is_object() ? answer.value("message", Json()) : Json();
        // A text "message" takes precedence over the status. A message of another kind is logged,
        // and only when there is none does the status go along with "API error".
        if (message.is_string()) return NotifyBack::fail(JsonUtil::str(message.get<std::string>()));
        if (!message.is_null()) {
          const QString error = QStringLiteral("answer \"message\" is not text: ") + JsonUtil::dump(message);
          qWarning().noquote() << "❌ apiGoSave stock error: " + error;
          return NotifyBack::fail(error);
        }
        return NotifyBack::fail(QStringLiteral("API error"), {}, reply.status);
      });
}

NotifyFuture ApiGoStockViewModel::deleteIds(const QList<qint64>& serverIds) {
  safeNotify();
  return PosApi::bulkDelete(QStringLiteral("/api/stock/bulk-action"), serverIds, this)
      .then(this, [this](const NotifyBack& result) {
        safeNotify();
        return result;
      });
}
