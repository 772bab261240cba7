/*
 * Sends product uploads and bulk deletes to the POS back-end and turns each reply into a
 * NotifyBack. Each call keeps a BusyGuard in a shared pointer that its continuation captures, so
 * the view model stays busy until the answer is handled. apiGoSave sorts the reply first by
 * outcome, then by HTTP status. deleteProductListId passes on the result of PosApi::bulkDelete
 * unchanged.
 */
#include "modules/pos/products/viewmodels/api_go_product_view_model.h"

#include <QDebug>
#include <memory>

#include "config/pos_api.h"

NotifyFuture ApiGoProductViewModel::apiGoSave(const Json& map) {
  auto busy = std::make_shared<BusyGuard>(this);
  return PosApi::post(QStringLiteral("/api/product/store"), map).then(this, [busy](const PosReply& reply) mutable {
    // The guard is released before any branch returns, so every outcome ends the busy state.
    busy.reset();
    switch (reply.outcome) {
      case PosReply::Outcome::NoToken:
        return NotifyBack::fail(QStringLiteral("Token expired, please login again"));
      case PosReply::Outcome::Answered:
        break;
      default:
        qWarning().noquote() << "❌ apiGoSave product error:" << reply.error;
        return NotifyBack::fail(QStringLiteral("error"), reply.error);
    }
    // The body is decoded whatever the status: a refusal carries its reason in "message".
    const Json answer = reply.json();
    if (!answer.is_object()) {
      qWarning().noquote() << "❌ apiGoSave product: the answer is no JSON object, status" << reply.status;
      return NotifyBack::fail(QStringLiteral("error"));
    }
    if (reply.status == 200) {
      // A 200 answer without "data" still succeeds, with an empty QVariant as its data.
      const auto data = answer.find("data");
      return NotifyBack::ok(QStringLiteral("Api sent success"),
                            data == answer.end() ? QVariant() : JsonUtil::toVariant(*data));
    }
    const auto message = answer.find("message");
    // A refusal whose "message" is missing or not a string gives the plain "error".
    if (message == answer.end() || !message->is_string()) return NotifyBack::fail(QStringLiteral("error"));
    return NotifyBack::fail(JsonUtil::str(message->get<std::string>()));
  });
}

NotifyFuture ApiGoProductViewModel::deleteProductListId(const QList<qint64>& serverIds) {
  auto busy = std::make_shared<BusyGuard>(this);
  return PosApi::bulkDelete(QStringLiteral("/api/product/bulk-action"), serverIds, this)
      .then(this, [busy](const NotifyBack& result) mutable {
        busy.reset();
        return result;
      });
}
