/*
 * Issues a sale's VAT e-invoice as a chain of asynchronous steps, and looks an issued invoice up
 * by its transaction id. sentInvoicePart1 checks the settings, saves a pending bill, builds the
 * invoice document and posts it for a hash. onHashAnswer takes the hash, sign has the USB token
 * helper sign it, and signRequest posts the signature. afterSignature then writes the provider's
 * numbers as "completed" and, after delay_, runs lookUp before finishIssue reports success. One
 * shared Issue travels through every continuation and carries the bill id, the hash and the hash's
 * data, while a static set of sale ids is shared by all instances. Every outcome leaves through
 * push, and fail also carries plain progress text as status false.
 */
#include "modules/pos/bills/viewmodels/api_go_vat_view_model.h"

#include <QDebug>
#include <QSet>
#include <QTimer>
#include <stdexcept>

#include "config/format_helpers.h"
#include "config/install_settings.h"
#include "config/settings_cache.h"
#include "modules/pos/api/services/einvoice_api.h"
#include "modules/pos/api/viewmodels/auth_pos_invoice_view_model.h"
#include "modules/pos/pos/viewmodels/tool_window_view_model.h"

namespace {

// The message key for a transport failure or an unexpected status in the hash and look-up steps,
// and for a transport failure when sending the signature.
const QString kBackendError = QStringLiteral("serve_backend_error");

// Joins the provider's base path with a relative endpoint, and `rest` is read as Latin-1.
QString invoiceApiPath(const char* rest) {
  return QString::fromLatin1(EinvoiceApi::kInvoiceApi) + QString::fromLatin1(rest);
}

// The sales whose issuing runs now, over every instance: two issuings of one sale would
// work on the same invoice record and interleave their messages.
QSet<qint64>& inFlight() {
  // A function-local static, so every view model instance shares this one set, which is built on
  // first use.
  static QSet<qint64> sales;
  return sales;
}

Json text(const QString& value) { return Json(value.toStdString()); }
// An absent or empty value becomes JSON null rather than "", so optional guest fields go out as
// null.
Json textOrNull(const RecordValue::OptText& value) {
  return value && !value->isEmpty() ? text(*value) : Json(nullptr);
}
// Gives null for a non-object or a missing key instead of throwing, so a chained lookup such as
// memberOrNull(memberOrNull(answer, "result"), "hashString") is safe on any shape of answer.
Json memberOrNull(const Json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  const auto it = object.find(key);
  return it == object.end() ? Json(nullptr) : *it;
}

// Only checks that both entries exist; a stored empty value still counts as remembered.
bool credentialsRemembered() {
  return EinvoiceStore::read(EinvoiceStore::kUsername).has_value() &&
         EinvoiceStore::read(EinvoiceStore::kPassword).has_value();
}

}  // namespace

// One issuing in progress. Holds the sale in the in-flight set until the last
// continuation that refers to it is gone, whichever way the issuing ends.
struct ApiGoVatViewModel::Issue {
  // The sale enters the set when the Issue is built and leaves it when the Issue is destroyed.
  // Because a shared_ptr to it is captured by each continuation, the sale is released when the
  // last of them lets go, whether the chain succeeded or returned early. Copying is deleted so no
  // copy's destructor can remove the id while the original still runs.
  explicit Issue(qint64 sale) : cartId(sale) { inFlight().insert(cartId); }
  ~Issue() { inFlight().remove(cartId); }
  Issue(const Issue&) = delete;
  Issue& operator=(const Issue&) = delete;

  qint64 cartId;
  // Stays 0 until saveFromCart returns an id; hash and hashData are filled in by onHashAnswer.
  qint64 billId = 0;
  QString hash;
  QVariant hashData;
};

ApiGoVatViewModel::InvoiceNumbers ApiGoVatViewModel::InvoiceNumbers::of(const Json& entry) {
  if (!entry.is_object()) throw std::invalid_argument("invoice entry is not an object");
  // An absent or null member gives nullopt, a string gives text, and any other JSON type throws
  // with the key's name: {"invoiceNo": 5} throws "invoiceNo is not text".
  const auto read = [&](const char* key) -> RecordValue::OptText {
    const auto it = entry.find(key);
    if (it == entry.end() || it->is_null()) return std::nullopt;
    if (!it->is_string()) throw std::invalid_argument(std::string(key) + " is not text");
    return JsonUtil::str(it->get<std::string>());
  };
  return InvoiceNumbers{read("invoiceNo"), read("transactionID"), read("reservationCode"), read("codeOfTax")};
}

ApiGoVatViewModel::ApiGoVatViewModel(QObject* parent)
    : ViewModel(parent),
      sellerTaxCode(getSettingSync(QStringLiteral("company_tax_code"))),
      enableTax(getBoolSetting(QStringLiteral("enable_tax"))),
      certificateSerial(getSettingSync(QStringLiteral("usb_token_seri"))),
      sellerLegalName(getSettingSync(QStringLiteral("company_name"))),
      sellerAddressLine(getSettingSync(QStringLiteral("company_address"))),
      sellerPhoneNumber(getSettingSync(QStringLiteral("company_phone"))),
      sellerEmail(getSettingSync(QStringLiteral("company_email"))),
      sellerBankName(getSettingSync(QStringLiteral("company_bank_name"))),
      sellerBankAccount(getSettingSync(QStringLiteral("company_bank_number"))),
      sellerCityName(InstallSettings::valueOr(InstallSettings::kEinvoiceSellerCityName, QString())),
      sellerWebsite(InstallSettings::valueOr(InstallSettings::kEinvoiceSellerWebsite, QString())) {
  // The default pause is a single-shot 5000 ms timer parented to this view model, and the timer
  // schedules its own deletion once it fires. Because `this` is the connect context, the callback
  // cannot run after the view model is destroyed.
  delay_ = [this](std::function<void()> then) {
    // A child timer: destroyed with the view model, and with it the waiting issuing.
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [timer, then = std::move(then)] {
      timer->deleteLater();
      then();
    });
    timer->start(5000);
  };
}

ApiGoVatViewModel::~ApiGoVatViewModel() = default;

void ApiGoVatViewModel::push(const NotifyBack& value) {
  // After disposal, messages are dropped instead of emitted.
  if (!isDisposed()) Q_EMIT message(value);
}

void ApiGoVatViewModel::failWithError(const QString& error) {
  safeNotify();
  // The list is notified first, then the error is logged and pushed as "Lỗi " followed by the
  // error.
  qDebug().noquote() << "✅ sentInvoicePart1 Json Error: " + error;
  fail(QStringLiteral("Lỗi ") + error);
}

QString ApiGoVatViewModel::transactionId(qint64 cartId) const {
  return transactionPrefix + QLatin1Char('_') + QString::number(cartId);
}

QString ApiGoVatViewModel::paymentText(const RecordValue::OptText& paymentMethod) {
  // An absent optional compares unequal to both strings, so a sale with no payment method gets
  // "TM".
  if (paymentMethod == QStringLiteral("banking")) return QStringLiteral("CK");
  if (paymentMethod == QStringLiteral("both")) return QStringLiteral("TM/CK");
  return QStringLiteral("TM");
}

BillModel ApiGoVatViewModel::saveFromCart(const CartModel& cart) {
  BillModel bill;
  bill.guestId = cart.guestId;
  // A sale id of 0 is stored as absent, so the bill is not tied to a sale.
  bill.cartId = cart.id && *cart.id != 0 ? cart.id : std::nullopt;
  bill.name = cart.name;
  bill.paymentMethod = cart.paymentMethod;
  bill.status = QStringLiteral("pending");
  bill.vatPercent = cart.vatPercent;
  bill.vatAmount = cart.vatAmount;
  bill.total = cart.total;
  bill.finalTotal = cart.finalTotal;
  bill.type = QStringLiteral("out");
  bill.date = formatNow();
  return BillModel::saveFromCart(bill);
}

namespace {
void updateAfterSign(qint64 cartId, qint64 billId, const ApiGoVatViewModel::InvoiceNumbers& n, const QString& status) {
  // The invoice code and the invoice number are both the provider's "invoiceNo".
  BillModel::updateAfterSign(cartId, n.invoiceNo, n.invoiceNo, billId, n.codeOfTax, n.reservationCode, n.transactionID,
                             status);
}
}  // namespace

Json ApiGoVatViewModel::buyerInfo(const std::optional<GuestModel>& guest) {
  // Without a guest, the whole buyerInfo member is JSON null; with one, an empty name becomes null
  // and the country code is fixed at "84".
  if (!guest) return nullptr;
  Json buyer = Json::object();
  buyer["buyerName"] = guest->name.isEmpty() ? Json(nullptr) : text(guest->name);
  buyer["buyerLegalName"] = textOrNull(guest->companyName);
  buyer["buyerTaxCode"] = textOrNull(guest->taxCode);
  buyer["buyerAddressLine"] = textOrNull(guest->address);
  buyer["buyerDistrictName"] = "";
  buyer["buyerCityName"] = "";
  buyer["buyerCountryCode"] = "84";
  buyer["buyerPhoneNumber"] = textOrNull(guest->phone);
  buyer["buyerFaxNumber"] = "";
  buyer["buyerEmail"] = textOrNull(guest->email);
  buyer["buyerBankName"] = textOrNull(guest->bankName);
  buyer["buyerBankAccount"] = textOrNull(guest->bankNumber);
  buyer["buyerIdType"] = "";
  buyer["buyerIdNo"] = "";
  buyer["buyerCode"] = "";
  buyer["buyerBirthDay"] = "";
  return buyer;
}

Json ApiGoVatViewModel::itemInfo(const CartModel& cart) {
  Json items = Json::array();
  int lineNumber = 0;
  // Line numbers start at 1. Because a line without a price throws, the list comes out whole or
  // not at all.
  for (const CartItemModel& line : cart.items) {
    if (!line.price) throw std::invalid_argument("line without a price: " + line.name.toStdString());
    ++lineNumber;
    // The tax is that of what the customer pays for the line (its total after the
    // discount), so the line's figures agree with each other and with the receipt.
    const double taxAmount = line.total * cart.vatPercent / 100;
    const double withTax = line.total + taxAmount;
    Json item = Json::object();
    item["lineNumber"] = lineNumber;
    item["itemCode"] = line.sku ? text(*line.sku) : Json("");
    item["itemName"] = text(line.name);
    // An absent or empty unit falls back to "cái".
    item["unitName"] = line.unitName && !line.unitName->isEmpty() ? text(*line.unitName) : Json("cái");
    item["itemNote"] = "";
    item["unitPrice"] = *line.price;
    item["quantity"] = line.quantity;
    item["itemTotalAmountWithoutTax"] = line.total;
    item["taxPercentage"] = cart.vatPercent;
    item["taxAmount"] = taxAmount;
    item["itemTotalAmountWithTax"] = withTax;
    item["itemTotalAmountAfterDiscount"] = withTax;
    item["customTaxAmount"] = "0";
    item["discount"] = 0;
    item["itemDiscount"] = 0;
    item["batchNo"] = "";
    item["expDate"] = "";
    items.push_back(std::move(item));
  }
  return items;
}

Json ApiGoVatViewModel::invoiceDocument(const CartModel& cart, const std::optional<GuestModel>& guest,
                                        const Json& invoiceInfo) const {
  const QString payment = paymentText(cart.paymentMethod);
  Json general = Json::object();
  general["userName"] = text(sellerTaxCode);
  general["certificateSerial"] = text(certificateSerial);
  general["invoiceType"] = "1";
  // The template code and series come from the stored invoice info and become null when they are
  // missing there.
  general["templateCode"] = memberOrNull(invoiceInfo, "templateCode");
  general["invoiceSeries"] = memberOrNull(invoiceInfo, "invoiceSeries");
  general["invoiceIssuedDate"] = "";
  general["currencyCode"] = "VND";
  general["DetailedListNo"] = "";
  general["DetailedListDate"] = "";
  general["adjustmentType"] = "1";
  general["cusGetInvoiceRight"] = true;
  // This uuid is the key that lookUp later searches by, so it must be built from the same sale id.
  general["transactionUuid"] = text(transactionId(cart.id.value_or(0)));
  general["reservationCode"] = "";
  general["paymentStatus"] = true;
  general["paymentType"] = text(payment);
  general["paymentTypeName"] = text(payment);

  Json seller = Json::object();
  seller["sellerLegalName"] = text(sellerLegalName);
  seller["sellerTaxCode"] = text(sellerTaxCode);
  seller["sellerAddressLine"] = text(sellerAddressLine);
  seller["sellerPhoneNumber"] = text(sellerPhoneNumber);
  seller["sellerFaxNumber"] = "";
  seller["sellerEmail"] = text(sellerEmail);
  seller["sellerBankName"] = text(sellerBankName);
  seller["sellerBankAccount"] = text(sellerBankAccount);
  seller["sellerDistrictName"] = "";
  seller["sellerCityName"] = text(sellerCityName);
  seller["sellerCountryCode"] = "84";
  seller["sellerWebsite"] = text(sellerWebsite);

  Json payment3 = Json::object();
  // The payments entry is always method "3", while paymentType follows the sale's own method.
  payment3["paymentMethod"] = "3";
  payment3["paymentMethodName"] = "TM/CK";

  Json document = Json::object();
  document["generalInvoiceInfo"] = std::move(general);
  document["sellerInfo"] = std::move(seller);
  document["buyerInfo"] = buyerInfo(guest);
  document["payments"] = Json::array({payment3});
  document["itemInfo"] = itemInfo(cart);
  return document;
}

void ApiGoVatViewModel::sentInvoicePart1(const CartModel& cart) {
  const qint64 cartId = cart.id.value_or(0);
  // A sale without an id (0) skips the duplicate check.
  if (cartId != 0 && inFlight().contains(cartId)) {
    fail(QStringLiteral("einvoice_in_progress"));
    return;
  }
  // From here on the sale counts as in flight; each early return below drops `issue` and releases
  // it at once.
  auto issue = std::make_shared<Issue>(cartId);
  safeNotify();

  if (!credentialsRemembered()) return fail(QStringLiteral("Tên đăng nhập và mật khẩu hóa đơn điện tử trống"));
  if (!enableTax) return fail(QStringLiteral("Thuế VAT trong cài đặt chưa được bật!"));
  // The tax code and the certificate serial each need at least 10 characters after trimming.
  if (sellerTaxCode.trimmed().size() < 10) return fail(QStringLiteral("tax_code_error"));
  if (certificateSerial.trimmed().size() < 10)
    return fail(QStringLiteral("Bạn chưa cấu hình usb token sign trong cài đặt đúng"));

  Json document;
  try {
    issue->billId = saveFromCart(cart).id.value_or(0);
    std::optional<GuestModel> guest;
    if (cart.guestId && *cart.guestId != 0) guest = GuestModel::find(*cart.guestId);
    if (cart.items.isEmpty()) return fail(QStringLiteral("cart_empty"));
    itemInfo(cart);  // a line without a price stops here, before the template data is read
    const auto info = EinvoiceStore::readObject(EinvoiceStore::kInvoiceInfo);
    if (!info) return fail(QStringLiteral("invoice_info_null"));
    // Any exception from the bill write, the guest read, the item check or the document build ends
    // in the catch below and is reported as "Lỗi …".
    document = invoiceDocument(cart, guest, *info);
  } catch (const std::exception& e) {
    return failWithError(QString::fromUtf8(e.what()));
  }

  // The lambda captures `issue` by value, which keeps the sale in flight until the whole chain
  // ends.
  AuthPosInvoiceViewModel::getValidAccessToken().then(this, [this, issue, document](const std::optional<QString>& token) {
    if (!token) return fail(QStringLiteral("token_expired_please_login_again"));
    fail(QStringLiteral("begin_go"));
    // The hash endpoint's path ends with the seller tax code as its last segment.
    const QString path = invoiceApiPath("InvoiceWS/createInvoiceUsbTokenGetHash/") + EinvoiceApi::pathSegment(sellerTaxCode);
    EinvoiceApi::postJson(path, document, *token).then(this, [this, issue](const EinvoiceApi::Reply& reply) {
      // An unusable reply means a transport failure, and its error text is reported; the bill
      // stays pending.
      if (!reply.usable()) return failWithError(reply.error);
      onHashAnswer(issue, reply.json, reply.status);
    });
  });
}

void ApiGoVatViewModel::onHashAnswer(const std::shared_ptr<Issue>& issue, const Json& answer, int status) {
  // Any status other than 200 stops here, and the bill stays pending.
  if (status != 200) return fail(kBackendError);
  fail(QStringLiteral("Gửi đi thành công! Hãy đợi 1 lát chờ ký số ..."));
  try {
    const Json result = memberOrNull(answer, "result");
    const Json hash = memberOrNull(result, "hashString");
    if (!hash.is_null() && !hash.is_string()) throw std::invalid_argument("hashString is not text");
    // A missing or null hashString gives an empty hash, which stops the issuing just below.
    issue->hash = hash.is_string() ? JsonUtil::str(hash.get<std::string>()) : QString();
    issue->hashData = answer.is_object() && answer.contains("data") ? JsonUtil::toVariant(answer["data"]) : QVariant();
  } catch (const std::exception& e) {
    return failWithError(QString::fromUtf8(e.what()));
  }
  if (issue->hash.isEmpty()) {
    // Without a hash there is nothing to sign: the invoice stays pending.
    safeNotify();
    return fail(QStringLiteral("usb_token_failed"));
  }
  sign(issue);
}

void ApiGoVatViewModel::sign(const std::shared_ptr<Issue>& issue) {
  // The launcher is parented to this view model and deleted on both paths: when the helper fails
  // to start and when signing completes.
  auto* launcher = new ToolWindowViewModel(this);
  NotifyFuture signing;
  try {
    signing = launcher->UsbTokenSign(issue->hash);
  } catch (const HelperCopyError& e) {
    launcher->deleteLater();
    safeNotify();
    return push(NotifyBack::fail(QStringLiteral("usb_token_start_failed"), e.text()));
  }
  signing.then(this, [this, issue, launcher](const NotifyBack& signed_) {
    launcher->deleteLater();
    // The helper's message is always pushed as status false, so it reads as progress or as a
    // failure, never as success.
    push(NotifyBack::fail(signed_.message, signed_.catchError));
    const QString signature = signed_.data.toString();
    // A failed signing ends here with the launcher's message as the last word; the
    // invoice stays pending and nothing reports success.
    if (!signed_.status || signature.isEmpty()) return;
    fail(QStringLiteral("Ký xong rồi, giờ thì đợi xác nhận chữ ký"));
    // signRequest writes the answer's "result" into this shared object, so afterSignature can read
    // the numbers as JSON instead of from the QVariant copy.
    auto result = std::make_shared<Json>();
    signRequest(issue->hash, signature, result).then(this, [this, issue, signed_, result](const NotifyBack& sent) {
      if (!sent.status) return push(NotifyBack::fail(sent.message, sent.catchError));
      afterSignature(issue, signed_, *result);
    });
  });
}

void ApiGoVatViewModel::afterSignature(const std::shared_ptr<Issue>& issue, const NotifyBack& signed_,
                                       const Json& result) {
  // A missing "result" is null here, so an accepted signature whose answer has no result object is
  // reported as serve_sign_failed.
  if (!result.is_object()) return fail(QStringLiteral("serve_sign_failed"));
  fail(QStringLiteral("Xác thực xong! Tiến hành lưu lại."));
  try {
    updateAfterSign(issue->cartId, issue->billId, InvoiceNumbers::of(result), QStringLiteral("completed"));
  } catch (const std::exception& e) {
    return failWithError(QString::fromUtf8(e.what()));
  }
  fail(QStringLiteral("Đợi cập nhật lần cuối nữa"));
  // `issue` is captured through the 5-second wait and the look-up, so the sale stays in flight
  // until the success message goes out. The look-up's own result is not checked before that
  // message is pushed.
  delay_([this, issue, signed_] {
    lookUp(issue->billId, issue->cartId, QStringLiteral("completed")).then(this, [this, issue, signed_](const NotifyBack&) {
      safeNotify();
      push(NotifyBack::ok(signed_.message));
      finishIssue(issue);
    });
  });
}

void ApiGoVatViewModel::finishIssue(const std::shared_ptr<Issue>& issue) {
  safeNotify();
  // The last message carries the hash answer's data; once this continuation is destroyed, the
  // Issue goes and the sale leaves the in-flight set.
  push(NotifyBack::ok(QStringLiteral("success"), issue->hashData));
}

NotifyFuture ApiGoVatViewModel::kyHoaDon(const QString& hashString, const QString& signature) {
  // The answer's result object is created here only to satisfy signRequest and is discarded.
  return signRequest(hashString, signature, std::make_shared<Json>());
}

NotifyFuture ApiGoVatViewModel::signRequest(const QString& hashString, const QString& signature,
                                            std::shared_ptr<Json> result) {
  if (sellerTaxCode.trimmed().size() < 10) return readyNotify(NotifyBack::fail(QStringLiteral("tax_code_error")));
  // The tax code is copied so the continuations below do not capture `this`. Each early return is
  // a ready future, so both branches have the same type, and unwrap flattens the nested future.
  const QString taxCode = sellerTaxCode;
  return AuthPosInvoiceViewModel::getValidAccessToken()
      .then(this, [taxCode, hashString, signature, result](const std::optional<QString>& token) {
        if (!token) return readyNotify(NotifyBack::fail(QStringLiteral("token_empty")));
        const auto info = EinvoiceStore::readObject(EinvoiceStore::kInvoiceInfo);
        if (!info) return readyNotify(NotifyBack::fail(QStringLiteral("invoice_info_null")));
        Json body = Json::object();
        body["supplierTaxCode"] = text(taxCode);
        body["templateCode"] = memberOrNull(*info, "templateCode");
        body["hashString"] = text(hashString);
        body["signature"] = text(signature);
        return EinvoiceApi::postJson(invoiceApiPath("InvoiceWS/createInvoiceUsbTokenInsertSignature"), body, *token)
            .then([result](const EinvoiceApi::Reply& reply) {
              if (!reply.usable()) return NotifyBack::fail(kBackendError, reply.error);
              if (reply.status != 200) return NotifyBack::fail(QStringLiteral("serve_sign_failed"));
              *result = memberOrNull(reply.json, "result");
              return NotifyBack::ok(QStringLiteral("sign_success"), JsonUtil::toVariant(*result));
            });
      })
      .unwrap();
}

// The returned future is discarded; the outcome reaches the screen only through `message`.
void ApiGoVatViewModel::getEnd(qint64 billId, qint64 cartId, const QString& status) { lookUp(billId, cartId, status); }

NotifyFuture ApiGoVatViewModel::lookUp(qint64 billId, qint64 cartId, const QString& status) {
  const bool remembered = credentialsRemembered();
  safeNotify();
  fail(QStringLiteral("Bắt đầu xử lý ..."));
  // `end` pushes the text and also returns a failed ready future, so both the listeners and anyone
  // chaining on the future see it.
  const auto end = [this](const QString& text) {
    fail(text);
    return readyNotify(NotifyBack::fail(text));
  };
  if (!remembered) return end(QStringLiteral("Tên và mật khẩu đăng nhập hóa đơn điện tử trống!"));
  if (!enableTax) return end(QStringLiteral("Thuế VAT chưa được bật!"));
  if (sellerTaxCode.trimmed().size() < 10) return end(QStringLiteral("tax_code_error"));

  // The transactionUuid must match the one sent in the invoice document, which is built from the
  // same sale id.
  const EinvoiceApi::Form form = {{QStringLiteral("supplierTaxCode"), sellerTaxCode},
                                  {QStringLiteral("transactionUuid"), transactionId(cartId)}};
  return AuthPosInvoiceViewModel::getValidAccessToken()
      .then(this, [this, form, billId, cartId, status](const std::optional<QString>& token) {
        if (!token) {
          fail(QStringLiteral("token_expired_please_login_again"));
          return readyNotify(NotifyBack::fail(QStringLiteral("token_expired_please_login_again")));
        }
        return EinvoiceApi::postForm(invoiceApiPath("InvoiceWS/searchInvoiceByTransactionUuid"), form, *token)
            .then(this, [this, billId, cartId, status](const EinvoiceApi::Reply& reply) {
              const auto backendError = [this](const QString& why) {
                if (!why.isEmpty()) qDebug().noquote() << "❌ getEnd: " + why;
                safeNotify();
                fail(kBackendError);
                return NotifyBack::fail(kBackendError);
              };
              if (!reply.usable()) return backendError(reply.error);
              if (reply.status != 200) return backendError({});
              const Json list = memberOrNull(reply.json, "result");
              // The result must be a non-empty array, and only its first entry is used.
              if (!list.is_array() || list.empty()) {
                fail(QStringLiteral("Result không đúng định dạng"));
                return NotifyBack::fail(QStringLiteral("Result không đúng định dạng"));
              }
              try {
                // The bill takes the caller's status. A non-object entry or a non-text member
                // throws and is reported as a backend error.
                updateAfterSign(cartId, billId, InvoiceNumbers::of(list[0]), status);
              } catch (const std::exception& e) {
                return backendError(QString::fromUtf8(e.what()));
              }
              // Two messages go out: the first without data and, after the notify, a second
              // carrying the answer's "data" (an empty variant when it is absent). The returned
              // result itself carries no data.
              push(NotifyBack::ok(QStringLiteral("update_success")));
              safeNotify();
              const QVariant data =
                  reply.json.contains("data") ? JsonUtil::toVariant(reply.json["data"]) : QVariant();
              push(NotifyBack::ok(QStringLiteral("update_success"), data));
              return NotifyBack::ok(QStringLiteral("update_success"));
            });
      })
      .unwrap();
}
