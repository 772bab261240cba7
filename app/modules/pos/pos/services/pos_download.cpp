#include "modules/pos/pos/services/pos_download.h"

#include <QDebug>
#include <cmath>
#include <functional>

#include "config/sql.h"
#include "modules/pos/carts/models/cart_model.h"
#include "modules/pos/guest/models/guest_model.h"
#include "modules/pos/products/models/category_pos_model.h"
#include "modules/pos/products/models/product_model.h"
#include "modules/settings/models/setting_model.h"

using namespace RecordValue;

namespace PosDownload {

namespace {

[[noreturn]] void fail(const char* what, const char* key) {
  throw Error(QStringLiteral("Invalid %1: %2").arg(QLatin1String(what), QLatin1String(key)).toStdString());
}

const Json* field(const Json& object, const char* key) {
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

// A JSON number with no fraction counts as a whole number (1.0 is 1).
bool wholeOf(const Json& value, qint64& out) {
  if (value.is_number_integer()) {
    out = value.get<qint64>();
    return true;
  }
  if (value.is_number_float()) {
    const double d = value.get<double>();
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.2e18) {
      out = qint64(d);
      return true;
    }
  }
  return false;
}

// Whole number or null: absent leaves `target` as it is.
void readIntOrNull(const Json& object, const char* key, OptInt& target, const char* what) {
  const Json* v = field(object, key);
  if (!v) return;
  if (v->is_null()) {
    target.reset();
    return;
  }
  qint64 n = 0;
  if (!wholeOf(*v, n)) fail(what, key);
  target = n;
}

// Text or null: absent leaves `target` as it is.
void readTextOrNull(const Json& object, const char* key, OptText& target, const char* what) {
  const Json* v = field(object, key);
  if (!v) return;
  if (v->is_null()) {
    target.reset();
    return;
  }
  if (!v->is_string()) fail(what, key);
  target = QString::fromStdString(v->get<std::string>());
}

// Several texts or nulls of one record.
void readTexts(const Json& object, const char* what, std::initializer_list<std::pair<const char*, OptText*>> fields) {
  for (const auto& [key, target] : fields) readTextOrNull(object, key, *target, what);
}

QString requiredText(const Json& object, const char* key, const char* what) {
  const Json* v = field(object, key);
  if (!v || !v->is_string()) fail(what, key);
  return QString::fromStdString(v->get<std::string>());
}

qint64 requiredWhole(const Json& object, const char* key, const char* what) {
  const Json* v = field(object, key);
  qint64 n = 0;
  if (!v || !wholeOf(*v, n)) fail(what, key);
  return n;
}

const Json& requiredList(const Json& answer, const char* key) {
  const Json* v = field(answer, key);
  if (!v || !v->is_array()) fail("answer", key);
  return *v;
}

const Json& objectOf(const Json& element, const char* what) {
  if (!element.is_object()) throw Error(QStringLiteral("Invalid %1").arg(QLatin1String(what)).toStdString());
  return element;
}

// A sale's quantity: a whole number, a number cut to its whole part, a text holding a
// whole number; anything else 0.
qint64 quantityOf(const Json& value) {
  if (value.is_number_integer()) return value.get<qint64>();
  if (value.is_number_float()) {
    const double d = value.get<double>();
    return std::isfinite(d) && std::fabs(d) < 9.2e18 ? qint64(std::trunc(d)) : 0;
  }
  if (value.is_string()) {
    bool ok = false;
    const qint64 n = QString::fromStdString(value.get<std::string>()).trimmed().toLongLong(&ok);
    return ok ? n : 0;
  }
  return 0;
}

// A sale's amount: a number, or a text holding a finite one; anything else 0.
double amountOf(const Json& value) {
  if (value.is_number()) {
    const double d = value.get<double>();
    return std::isfinite(d) ? d : 0;
  }
  if (value.is_string()) {
    bool ok = false;
    const double d = QString::fromStdString(value.get<std::string>()).trimmed().toDouble(&ok);
    return ok && std::isfinite(d) ? d : 0;
  }
  return 0;
}

// Runs `storeOne` for every element in one transaction, each in its own savepoint; on a
// failure the records before it are committed and the error goes on to the caller.
void eachInTransaction(const Json& list, const std::function<void(const Json&)>& storeOne) {
  SqlTransaction transaction;
  try {
    for (const Json& element : list) {
      SqlSavepoint step;
      storeOne(element);
      step.release();
    }
  } catch (...) {
    transaction.commit();
    throw;
  }
  transaction.commit();
}

void storeCategoryLevel(const Json& list, const OptInt& parentId) {
  for (const Json& element : list) {
    const Json& node = objectOf(element, "category");
    CategoryPosModel category;
    readIntOrNull(node, "id", category.idBackend, "category");
    category.name = requiredText(node, "name", "category");
    category.parentId = parentId;
    {
      SqlSavepoint step;
      CategoryPosModel::insertOrUpdateCategory(category);
      step.release();
    }
    const Json* children = field(node, "children");
    if (children && children->is_array() && !children->empty()) storeCategoryLevel(*children, category.idBackend);
  }
}

}  // namespace

void storeConfig(const Json& config) {
  if (!config.is_object()) fail("answer", "config");
  const Json* id = field(config, "id");
  SqlTransaction transaction;
  settings::SettingModel::saveIntoBackend(config, id ? JsonUtil::toVariant(*id) : QVariant());
  transaction.commit();
}

void storeCategories(const Json& list) {
  SqlTransaction transaction;
  try {
    storeCategoryLevel(list, std::nullopt);
  } catch (...) {
    transaction.commit();
    throw;
  }
  transaction.commit();
}

void storeProducts(const Json& list) {
  eachInTransaction(list, [](const Json& element) {
    const Json& item = objectOf(element, "product");
    OptInt idBackend;
    readIntOrNull(item, "id", idBackend, "product");
    const QString name = requiredText(item, "name", "product");
    const QString sku = requiredText(item, "sku", "product");
    // The stored match (by server id, else by SKU, as the store matches) keeps its
    // category, unit, creation time and whatever else the answer does not carry.
    std::optional<ProductModel> stored =
        hasId(idBackend) ? ProductModel::getByIdBackEnd(*idBackend) : ProductModel::findBySku(sku);
    ProductModel product = stored.value_or(ProductModel());
    readIntOrNull(item, "id", product.idBackend, "product");
    product.name = name;
    product.sku = sku;
    readTexts(item, "product",
              {{"name_long", &product.nameLong}, {"description", &product.description}, {"updated_at", &product.updatedAt}});
    ProductModel::saveIntoBackend(product);
  });
}

void storeGuests(const Json& list) {
  eachInTransaction(list, [](const Json& element) {
    const Json& item = objectOf(element, "guest");
    OptInt idBackend;
    readIntOrNull(item, "id", idBackend, "guest");
    const QString name = requiredText(item, "name", "guest");
    if (!idBackend) return;  // stored only with a server id
    GuestModel guest = GuestModel::getByIdBackEnd(*idBackend).value_or(GuestModel());
    guest.idBackEnd = idBackend;
    guest.name = name;
    readTexts(item, "guest",
              {{"name_sort", &guest.nameSort}, {"description", &guest.description}, {"phone", &guest.phone},
               {"address", &guest.address}, {"tax_code", &guest.taxCode}});
    GuestModel::saveIntoBackend(guest);
  });
}

void storeCarts(const Json& list) {
  eachInTransaction(list, [](const Json& element) {
    const Json& item = objectOf(element, "cart");
    OptInt guestIdBackend;
    const bool guestSent = field(item, "guest_id") != nullptr;
    readIntOrNull(item, "guest_id", guestIdBackend, "cart");
    std::optional<GuestModel> guest;
    if (guestIdBackend) guest = GuestModel::getByIdBackEnd(*guestIdBackend);

    OptInt idBackend;
    readIntOrNull(item, "id", idBackend, "cart");
    const qint64 userId = requiredWhole(item, "user_id", "cart");
    const Json* items = field(item, "cart_items");
    if (!items || !items->is_array()) fail("cart", "cart_items");
    if (!hasId(idBackend)) {
      // Without a server id a sale matches nothing and would come in again at every
      // download.
      qDebug().noquote() << "🟠 downloaded sale without a server id left out";
      return;
    }

    std::optional<CartModel> stored = Sql::selectRecord<CartModel>(
        QStringLiteral("SELECT * FROM pos_carts WHERE id_backend = ? LIMIT 1"), {*idBackend});
    CartModel cart = stored.value_or(CartModel());
    cart.idBackEnd = idBackend;
    readTextOrNull(item, "name", cart.name, "cart");
    if (const Json* v = field(item, "total_quantity")) cart.quantity = quantityOf(*v);
    if (const Json* v = field(item, "total")) cart.total = amountOf(*v);
    if (const Json* v = field(item, "total_cost")) cart.totalCost = amountOf(*v);
    if (const Json* v = field(item, "vat_percent")) cart.vatPercent = amountOf(*v);
    if (const Json* v = field(item, "vat_amount")) cart.vatAmount = amountOf(*v);
    if (const Json* v = field(item, "final_total")) cart.finalTotal = amountOf(*v);
    cart.userId = userId;
    if (guestSent) {
      cart.guestIdBackEnd = guestIdBackend;
      cart.guestId = guest ? guest->id : std::nullopt;
      cart.guestName = guest ? std::optional<QString>(guest->name) : std::nullopt;
    }
    readTexts(item, "cart",
              {{"payment_method", &cart.paymentMethod}, {"status", &cart.status}, {"note", &cart.note},
               {"created_at", &cart.createdAt}, {"updated_at", &cart.updatedAt}});
    CartModel::saveIntoBackend(cart);
  });
}

void store(const Json& answer) {
  if (!answer.is_object()) throw Error("Invalid answer");
  const Json* config = field(answer, "config");
  if (!config) fail("answer", "config");
  storeConfig(*config);
  storeCategories(requiredList(answer, "categories"));
  storeProducts(requiredList(answer, "products"));
  storeGuests(requiredList(answer, "guests"));
  storeCarts(requiredList(answer, "carts"));
}

}  // namespace PosDownload
