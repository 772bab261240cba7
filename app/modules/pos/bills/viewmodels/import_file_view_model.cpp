#include "modules/pos/bills/viewmodels/import_file_view_model.h"

#include <QDebug>
#include <QFile>
#include <QPointer>
#include <stdexcept>

#include "config/pos_api.h"
#include "config/sql.h"
#include "modules/pos/bills/models/bill_model.h"
#include "modules/pos/bills/services/server_bill_record.h"
#include "modules/pos/products/models/product_model.h"
#include "modules/pos/products/services/imported_goods.h"
#include "modules/pos/stocks/models/inventory_movement_model.h"

namespace bills {

namespace {

// A bigger file is no saved invoice page; refusing it keeps a stray pick from filling
// memory and the upload.
constexpr qint64 kMaxHtmlBytes = 20 * 1024 * 1024;

QString objectText(const Json& data, const char* part, const char* key) {
  if (!data.contains(part) || !data[part].is_object()) {
    throw std::invalid_argument(std::string("Hóa đơn thiếu \"") + part + "\"");
  }
  return JsonUtil::text(data[part], key);
}

}  // namespace

NotifyFuture ImportFileViewModel::importHtml(bool online, const QString& companyTaxCode, const FilePicker& pick) {
  isLoading = true;
  safeNotify();
  const std::optional<QString> path = pick ? pick() : std::nullopt;
  const auto finish = [this](NotifyBack result) {
    isLoading = false;
    safeNotify();
    return result;
  };
  if (!path) return readyNotify(finish(NotifyBack::fail(QStringLiteral("not_support"))));
  if (path->isEmpty()) return readyNotify(finish(NotifyBack::fail(QStringLiteral("cancel"))));
  return upload(online, companyTaxCode, *path).then(this, finish);
}

NotifyFuture ImportFileViewModel::_uploadHtmlToServer(const QString& companyTaxCode, const QString& path) {
  return upload(true, companyTaxCode, path);
}

NotifyFuture ImportFileViewModel::_uploadHtmlToServerOffline(const QString& companyTaxCode, const QString& path) {
  return upload(false, companyTaxCode, path);
}

NotifyFuture ImportFileViewModel::upload(bool online, const QString& companyTaxCode, const QString& path) {
  isLoading = true;
  safeNotify();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxHtmlBytes) {
    isLoading = false;
    safeNotify();
    const QString why = file.isOpen() ? QStringLiteral("Tệp HTML quá lớn") : file.errorString();
    return readyNotify(online ? NotifyBack::fail(QStringLiteral("serve_backend_error"), why) : NotifyBack::fail(why));
  }
  PosApi::FilePart part;
  part.field = QStringLiteral("files");
  const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
  part.fileName = slash < 0 ? path : path.mid(slash + 1);
  part.mediaType = "text/html";
  part.content = file.readAll();
  PosApi::Options options;
  options.anonymous = !online;
  const QString route = online ? QStringLiteral("/api/bill/import-file") : QStringLiteral("/api/bill/import-file-offline");

  return PosApi::postMultipart(route, part, options)
      .then(this, [this, online, companyTaxCode](const PosReply& reply) {
        isLoading = false;
        safeNotify();
        const QString done = online ? QStringLiteral("upload_success") : QStringLiteral("success");
        const auto failure = [online](const QString& why) {
          return online ? NotifyBack::fail(QStringLiteral("serve_backend_error"), why) : NotifyBack::fail(why);
        };
        if (reply.outcome == PosReply::Outcome::NoToken) return NotifyBack::fail(QStringLiteral("user_not_login"));
        if (!reply.answered()) return failure(reply.error.isEmpty() ? QStringLiteral("request failed") : reply.error);
        if (reply.status < 200 || reply.status > 299) return failure(reply.serverError());
        if (reply.status != 200) return NotifyBack::fail(QStringLiteral("Error"), {}, reply.status);
        try {
          const Json body = reply.json();
          const Json data = body.is_object() && body.contains("data") ? body["data"] : Json();
          // A server that read no invoice number stored nothing: telling "success" would
          // leave the shop keeper looking for an invoice that is not there.
          if (!data.is_object() || !data.contains("invoice_number") || data["invoice_number"].is_null())
            return NotifyBack::fail(QStringLiteral("upload_no_invoice"));
          if (!saveBill(companyTaxCode, data)) return NotifyBack::ok(QStringLiteral("Hóa đơn đã tồn tại"));
          return NotifyBack::ok(done);
        } catch (const std::exception& e) {
          qWarning().noquote() << "❌ HTML import: " + QString::fromUtf8(e.what());
          return failure(QString::fromUtf8(e.what()));
        }
      });
}

bool ImportFileViewModel::saveBill(const QString& companyTaxCode, const Json& data) {
  if (!data.is_object() || data.empty()) return false;
  const QString sellerTax = objectText(data, "seller", "ma_so_thue");
  const bool sale = sellerTax == companyTaxCode;
  const QString name = sale ? objectText(data, "buyer", "ten_nguoi_mua") : objectText(data, "seller", "ten_nguoi_ban");
  qDebug().noquote() << "date " + JsonUtil::text(data, "created_at");
  BillModel bill;
  ServerBillRecord::apply(bill, data, true);
  // The server's word on the direction when it gives one; else the tax codes tell: the
  // shop as the seller issued the invoice of its own sale, whose goods left through the
  // till and must not be booked into stock again. Two blank tax codes tell nothing.
  if (!bill.type)
    bill.type = sale && !sellerTax.trimmed().isEmpty() ? QStringLiteral("out") : QStringLiteral("in");
  ServerBillRecord::applyInsertDefaults(bill);
  bill.name = name;
  // The invoice and its goods are one unit: a half-stored invoice would block its own
  // re-upload. The register is read under the unit's write lock, so the same invoice
  // stored meanwhile by another import is found here instead of stored twice.
  SqlTransaction transaction;
  if (BillModel::findSameInvoice(ServerBillRecord::identityOf(bill))) return false;
  BillModel::save(bill);
  if (data.contains("item_products")) saveProduct(data["item_products"], *bill.type);
  transaction.commit();
  return true;
}

void ImportFileViewModel::saveProduct(const Json& goods, const QString& direction) {
  if (!goods.is_array()) return;
  for (const Json& good : goods) {
    const auto [product, how] = ServerBillRecord::storeProduct(good, direction);
    // The shop's own sale of goods the catalogue has: no variant at the sale price.
    if (how == ImportedGoods::Stored::Kept || !RecordValue::hasId(product.id)) continue;
    ProductVariantModel variant;
    variant.name = QString(QLatin1String(""));
    variant.priceIn = JsonUtil::number(good, "price_in");
    variant.price = JsonUtil::number(good, "price");
    variant.productId = *product.id;
    ProductVariantModel::save(variant);
    if (!RecordValue::hasId(variant.id) || !ImportedGoods::booksStock(direction)) continue;
    InventoryMovementModel::insertOrUpdate(InventoryMovementModel{
        .productId = *product.id, .variantId = *variant.id, .quantity = ServerBillRecord::wholeQuantity(good)});
  }
}

}  // namespace bills
