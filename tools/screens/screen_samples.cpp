#include "screen_samples.h"

#include "modules/pos/carts/models/cart_model.h"
#include "modules/pos/categories/models/pos_category_model.h"
#include "modules/pos/categories/models/unit_model.h"
#include "modules/pos/guest/models/guest_model.h"
#include "modules/pos/invoices/models/invoice_model.h"
#include "config/secure_store.h"

namespace {
// The forms take their record under "record": the sample names it by its local id.
template <typename Record>
void recordById(QVariantMap& arguments) {
  const qint64 id = arguments.value(QStringLiteral("record")).toLongLong();
  for (const Record& record : Record::getAll())
    if (record.id == id) arguments[QStringLiteral("record")] = QVariant::fromValue(record);
}
// The till edits or copies a stored sale handed over as "row".
void cartById(QVariantMap& arguments) {
  if (auto cart = CartModel::find(arguments.value(QStringLiteral("row")).toLongLong()))
    arguments[QStringLiteral("row")] = QVariant::fromValue(*cart);
}
void guestById(QVariantMap& arguments) {
  if (auto customer = GuestModel::find(arguments.value(QStringLiteral("record")).toLongLong()))
    arguments[QStringLiteral("record")] = QVariant::fromValue(*customer);
}
void invoiceTemplateById(QVariantMap& arguments) {
  const qint64 id = arguments.value(QStringLiteral("record")).toLongLong();
  for (const InvoiceModel& invoice : InvoiceModel::getPage())
    if (invoice.id == id) arguments[QStringLiteral("record")] = QVariant::fromValue(invoice);
}
// The e-invoice account once logged in: a token stored before the screen opens.
void einvoiceLoggedIn(QVariantMap&) {
  SecureStore::instance().write(QStringLiteral("token_invoice"),
                                QStringLiteral(R"({"type":"viettel","access_token":"sample","expires_at":4102444800})"));
}
}  // namespace

// One line per variant. Ids refer to the renderer's fixture (screen_world.cpp): product 1
// has three variants, product 2 one; every product has stock and a unit; sale 4 is
// today's draft with a customer and a note, sale 5 the newest (paid on credit).
const QList<ScreenSample>& screenSamples() {
  static const QList<ScreenSample> samples = {
      // route                              variant      arguments                                     args only
      {"/pos-product",                      "keyword",   R"({"keyword": "iphone"})"},
      {"/pos-product-add",                  "edit",      R"({"productId": 1, "model": "Product"})"},
      {"/pos-product-add",                  "edit-one",  R"({"productId": 2, "model": "Stock"})"},
      {"/pos-product-add-variant-order",    "",          R"({"productId": 1, "model": "VarinatOrder"})",  true},
      {"/pos-stock-add",                    "edit",      R"({"productId": 1, "edit": true})"},
      {"/pos-stock",                        "alert",     R"({"isAlert": true})"},
      {"/pos-category-add",                 "edit",      R"({"record": 2})",                           false, recordById<PosCategoryModel>},
      {"/pos-unit-add",                     "edit",      R"({"record": 1})",                           false, recordById<UnitModel>},
      {"/pos-guest-add",                    "edit",      R"({"record": 1})",                           false, guestById},
      {"/pos",                              "other",     R"({"productId": 1, "variantId": 1, "other": true})"},
      {"/pos",                              "edit",      R"({"row": 4, "edit": true})",                false, cartById},
      {"/pos-cart",                         "sale",      R"({"cartId": 4, "sentInvoice": true})"},
      {"/pos-cart-search",                  "keyword",   R"({"keyword": "cáp"})"},
      {"/pos-cart-show",                    "cart",      R"({"cartId": 1})"},
      {"/category_detail",                  "phones",        R"({"id": 1, "id_backend": 1, "name": "Điện thoại", "content": "<p>Hỏi đáp về điện thoại</p>", "parent_id": null, "children": []})"},
      {"/post_detail",                      "thread",        R"({"id": 1, "id_backend": 900, "name": "Thay màn hình iPhone 11 hết bao nhiêu?", "content": "<p>Máy mình bị vỡ màn, các bạn cho hỏi giá thay.</p>", "user_name": "Nguyễn Văn An", "likes": 12, "serve_url": "", "list_image_id": null})"},
      {"/pos-print-add",                    "edit",      R"({"type": "product_label", "printId": 4})"},
      {"/pos-print-lable-add",              "product",   R"({"productId": 1, "type": "product_label"})"},
      {"/pos-invoice-detail",               "edit",      R"({"record": 1})",                           false, invoiceTemplateById},
      {"/pos-api",                          "logged-in", R"({"loggedIn": true})",                      false, einvoiceLoggedIn},
  };
  return samples;
}

const QStringList& blankByDesign() {
  static const QStringList routes = {
      QStringLiteral("/mobile-iphone-info"),  // a scope for the iPhone reader, without a screen
      QStringLiteral("/connect-login"),       // a view-model scope with an empty page
  };
  return routes;
}
