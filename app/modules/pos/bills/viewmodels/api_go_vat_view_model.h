#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "config/async.h"
#include "config/json.h"
#include "config/notify_back.h"
#include "config/record_values.h"
#include "config/view_model.h"
#include "modules/pos/bills/models/bill_model.h"
#include "modules/pos/carts/models/cart_model.h"
#include "modules/pos/guest/models/guest_model.h"

// The issuing of a sale's VAT e-invoice with the shop's USB signature token, and the
// look-up of an issued invoice by its transaction id. Progress, failures and finished
// steps are delivered in push order through `message`: status false for progress and
// failures, true for a finished step (the listening list reloads on each of those).
//
// The sale's invoice record goes from absent to "pending" when issuing starts and to
// "completed" with the provider's numbers once the signature is accepted.
class ApiGoVatViewModel : public ViewModel {
  Q_OBJECT

 public:
  // The provider's numbers of an issued invoice (signature answer or look-up entry).
  struct InvoiceNumbers {
    RecordValue::OptText invoiceNo;
    RecordValue::OptText transactionID;
    RecordValue::OptText reservationCode;
    RecordValue::OptText codeOfTax;
    // Each member absent, null or text; anything else (a number) throws
    // std::invalid_argument, as does an entry that is not an object.
    static InvoiceNumbers of(const Json& entry);
  };

  // Reads the settings (and the installation's seller province and web site) once: an
  // issuing uses the values that held when its screen opened.
  explicit ApiGoVatViewModel(QObject* parent = nullptr);
  ~ApiGoVatViewModel() override;

  QString sellerTaxCode;
  bool enableTax = false;
  QString certificateSerial;
  QString sellerLegalName;
  QString sellerAddressLine;
  QString sellerPhoneNumber;
  QString sellerEmail;
  QString sellerBankName;
  QString sellerBankAccount;
  QString transactionPrefix = QStringLiteral("korbi_pos");
  QString sellerCityName;
  QString sellerWebsite;

  // Issues the e-invoice of the sale (its lines attached) and reports only through
  // `message`. A sale whose issuing is already running (in any instance) is refused
  // with (false, "einvoice_in_progress").
  void sentInvoicePart1(const CartModel& cart);
  // Sends the helper's signature of `hashString`: (true, "sign_success", the answer's
  // "result") for 200; "tax_code_error", "token_empty", "invoice_info_null",
  // "serve_sign_failed" (another status), "serve_backend_error" (any failure).
  NotifyFuture kyHoaDon(const QString& hashString, const QString& signature);
  // Looks the sale's invoice up by transaction id and writes its numbers and `status`
  // into the bill; reports through `message`.
  void getEnd(qint64 billId, qint64 cartId, const QString& status);
  // Writes the pending invoice of the sale (one per sale: an earlier one is updated and
  // goes back to "pending") and returns it with its local id. Throws on failure.
  BillModel saveFromCart(const CartModel& cart);

  // "korbi_pos_<sale id>": the same sale always has the same transaction id.
  QString transactionId(qint64 cartId) const;
  // "CK" for "banking", "TM/CK" for "both", else "TM".
  static QString paymentText(const RecordValue::OptText& paymentMethod);
  // The invoice document sent for the hash. Throws std::invalid_argument for a line
  // without a price.
  Json invoiceDocument(const CartModel& cart, const std::optional<GuestModel>& guest, const Json& invoiceInfo) const;
  static Json buyerInfo(const std::optional<GuestModel>& guest);
  static Json itemInfo(const CartModel& cart);

  // The 5-second pause before the look-up, replaceable in tests (default: a timer owned
  // by this view model, so a destroyed one is never called).
  void setDelay(std::function<void(std::function<void()>)> delay) { delay_ = std::move(delay); }

 Q_SIGNALS:
  void message(const NotifyBack& value);

 private:
  struct Issue;
  void push(const NotifyBack& value);
  void fail(const QString& text) { push(NotifyBack::fail(text)); }
  // Ends an issuing on an error of steps 6 to 21: logged and reported as "Lỗi " + error.
  void failWithError(const QString& error);
  void onHashAnswer(const std::shared_ptr<Issue>& issue, const Json& answer, int status);
  void sign(const std::shared_ptr<Issue>& issue);
  void afterSignature(const std::shared_ptr<Issue>& issue, const NotifyBack& signed_, const Json& result);
  void finishIssue(const std::shared_ptr<Issue>& issue);
  NotifyFuture signRequest(const QString& hashString, const QString& signature, std::shared_ptr<Json> result);
  NotifyFuture lookUp(qint64 billId, qint64 cartId, const QString& status);

  std::function<void(std::function<void()>)> delay_;
};
