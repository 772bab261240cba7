/*
 * Writes the receipt of one stored sale with the installed PDF or picture builder and opens the
 * result with the system opener. Every step before the opener runs inside one try block. Any
 * exception thrown there, such as a missing local id, a missing builder or a failed write, becomes
 * a ready "print_error" result that carries the exception text.
 */
#include "modules/pos/carts/viewmodels/cart_print_view_model.h"

#include <QDebug>
#include <QFileInfo>
#include <stdexcept>

#include "config/settings_cache.h"
#include "config/system_opener.h"
#include "modules/pos/carts/models/cart_item_model.h"
#include "modules/pos/carts/viewmodels/print_document_builders.h"
#include "modules/pos/guest/models/guest_model.h"
#include "modules/pos/invoices/models/invoice_config.h"

NotifyFuture CartPrintViewmodel::view(const CartModel& cart, const QString& kind) {
  const bool pdf = kind == QStringLiteral("pdf");
  // Any kind other than the two known ones fails at once, before settings, the database or files
  // are touched.
  if (!pdf && kind != QStringLiteral("image")) return readyNotify(NotifyBack::fail(QStringLiteral("print_error")));
  QString opened;
  QString written;
  try {
    // A sale that was never stored has no lines to read and no name for its file.
    if (!cart.id || *cart.id == 0) throw std::runtime_error("the sale has no local id");
    const auto& builders = PrintDocumentBuilders::instance();
    const auto& build = pdf ? builders.receiptPdf : builders.receiptImage;
    if (!build) throw std::runtime_error("no document builder is installed");
    loadSettingsCache();
    const InvoiceConfig config = InvoiceConfig::receiptFromSettings();
    // A sale without a customer is looked up with id 0.
    const std::optional<GuestModel> customer = GuestModel::find(cart.guestId.value_or(0));
    const QList<CartItemModel> lines = CartItemModel::getByCartId(*cart.id);
    written = build(cart, config, customer, lines);
    // The PDF is opened itself; for a picture, the folder holding it is opened instead.
    opened = pdf ? written : QFileInfo(written).absolutePath();
  } catch (const std::exception& e) {
    qDebug().noquote().nospace() << "❌ print error: " << e.what();
    return readyNotify(NotifyBack::fail(QStringLiteral("print_error"), QString::fromUtf8(e.what())));
  }
  // The opener's answer is not inspected: once it finishes, the result is "success" with the
  // written path.
  return SystemOpener::open(opened).then([written] { return NotifyBack::ok(QStringLiteral("success"), written); });
}
