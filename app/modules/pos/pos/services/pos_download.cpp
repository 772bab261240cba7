#include "modules/pos/pos/services/pos_download.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QRegularExpression>
#include <cmath>
#include <cstdint>
#include <limits>

#include "config/database_helper.h"
#include "config/database_writer.h"
#include "config/sql.h"
#include "modules/pos/carts/models/cart_model.h"
#include "modules/pos/guest/models/guest_model.h"
#include "modules/pos/products/models/category_pos_model.h"
#include "modules/pos/products/models/product_model.h"
#include "modules/settings/models/setting_model.h"

using namespace RecordValue;

namespace PosDownload {

namespace {

// A whole number beyond 64 bits in a record: the record is left out and counted.
class OutOfRange : public Error {
 public:
  using Error::Error;
};

[[noreturn]] void fail(const char* what, const char* key) {
  throw Error(QStringLiteral("Invalid %1: %2").arg(QLatin1String(what), QLatin1String(key)).toStdString());
}

[[noreturn]] void outOfRange(const char* what, const char* key, const Json& value) {
  throw OutOfRange(QStringLiteral("%1 %2: %3 does not fit 64 bits")
                       .arg(QLatin1String(what), QLatin1String(key), JsonUtil::dump(value).left(40))
                       .toStdString());
}

const Json* field(const Json& object, const char* key) {
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

// 2^63, the first double past the range of a signed 64-bit number.
constexpr double kTwo63 = 9223372036854775808.0;

// A JSON number with no fraction counts as a whole number (1.0 is 1). One beyond the
// signed 64-bit range throws OutOfRange: the parser keeps numbers up to 2^64 - 1 as
// unsigned and larger ones as reals, and neither may be cut into a wrong id.
bool wholeOf(const Json& value, qint64& out, const char* what, const char* key) {
  if (value.is_number_unsigned()) {
    const auto u = value.get<std::uint64_t>();
    if (u > std::uint64_t(std::numeric_limits<qint64>::max())) outOfRange(what, key, value);
    out = qint64(u);
    return true;
  }
  if (value.is_number_integer()) {
    out = value.get<qint64>();
    return true;
  }
  if (value.is_number_float()) {
    const double d = value.get<double>();
    if (!std::isfinite(d)) return false;
    if (d >= kTwo63 || d < -kTwo63) outOfRange(what, key, value);
    if (d == std::trunc(d)) {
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
  if (!wholeOf(*v, n, what, key)) fail(what, key);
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
  if (!v || !wholeOf(*v, n, what, key)) fail(what, key);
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
// whole number; anything else 0. A whole number beyond 64 bits throws OutOfRange.
qint64 quantityOf(const Json& value) {
  static const char* what = "cart";
  static const char* key = "total_quantity";
  if (value.is_number_integer()) {
    qint64 n = 0;
    wholeOf(value, n, what, key);
    return n;
  }
  if (value.is_number_float()) {
    const double d = value.get<double>();
    if (!std::isfinite(d)) return 0;
    if (d >= kTwo63 || d < -kTwo63) outOfRange(what, key, value);
    return qint64(std::trunc(d));
  }
  if (value.is_string()) {
    static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]+$"));
    const QString text = QString::fromStdString(value.get<std::string>()).trimmed();
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    if (ok) return n;
    if (digits.match(text).hasMatch()) outOfRange(what, key, value);
    return 0;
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

void storeConfig(const Json& config) {
  if (!config.is_object()) fail("answer", "config");
  const Json* id = field(config, "id");
  settings::SettingModel::saveRowsFromBackend(config, id ? JsonUtil::toVariant(*id) : QVariant());
}

bool storeProduct(const Json& element) {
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
  return true;
}

bool storeGuest(const Json& element) {
  const Json& item = objectOf(element, "guest");
  OptInt idBackend;
  readIntOrNull(item, "id", idBackend, "guest");
  const QString name = requiredText(item, "name", "guest");
  if (!idBackend) return false;  // stored only with a server id
  GuestModel guest = GuestModel::getByIdBackEnd(*idBackend).value_or(GuestModel());
  guest.idBackEnd = idBackend;
  guest.name = name;
  readTexts(item, "guest",
            {{"name_sort", &guest.nameSort}, {"description", &guest.description}, {"phone", &guest.phone},
             {"address", &guest.address}, {"tax_code", &guest.taxCode}});
  GuestModel::saveIntoBackend(guest);
  return true;
}

// The stored sale with that server id. Its quantity may be missing (a hand-edited
// backup restored): the download sets it anew, so a missing one reads as 0 here
// rather than failing every later download.
std::optional<CartModel> storedCart(qint64 idBackend) {
  std::optional<QVariantMap> row =
      Sql::selectOne(QStringLiteral("SELECT * FROM pos_carts WHERE id_backend = ? LIMIT 1"), {idBackend});
  if (!row) return std::nullopt;
  const QVariant quantity = row->value(QStringLiteral("quantity"));
  if (!quantity.isValid() || quantity.isNull()) row->insert(QStringLiteral("quantity"), 0);
  return CartModel::fromMap(*row);
}

bool storeCart(const Json& element) {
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
    return false;
  }
  // Read before the stored sale, so that a quantity beyond 64 bits leaves it alone.
  const Json* quantity = field(item, "total_quantity");
  const qint64 readQuantity = quantity ? quantityOf(*quantity) : 0;

  CartModel cart = storedCart(*idBackend).value_or(CartModel());
  cart.idBackEnd = idBackend;
  readTextOrNull(item, "name", cart.name, "cart");
  if (quantity) cart.quantity = readQuantity;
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
  return true;
}

// The categories of a tree, depth first and in list order, each before its children.
// Walked with a stack of its own: a hostile tree's depth cannot take the thread's stack.
template <typename Entry>
void flattenTree(const Json& list, std::vector<Entry>& out) {
  std::vector<std::pair<const Json*, int>> pending;  // node, parent index
  for (auto it = list.rbegin(); it != list.rend(); ++it) pending.emplace_back(&*it, -1);
  while (!pending.empty()) {
    const auto [node, parent] = pending.back();
    pending.pop_back();
    const int index = int(out.size());
    out.push_back(Entry{node, parent, std::nullopt});
    if (!node->is_object()) continue;
    const Json* children = field(*node, "children");
    if (!children || !children->is_array()) continue;
    for (auto it = children->rbegin(); it != children->rend(); ++it) pending.emplace_back(&*it, index);
  }
}

// Records of one list, 0 when it is not a list.
int sizeOf(const Json& answer, const char* key) {
  const Json* v = answer.is_object() ? field(answer, key) : nullptr;
  return v && v->is_array() ? int(v->size()) : 0;
}

int treeSize(const Json& list) {
  int n = 0;
  std::vector<const Json*> pending{&list};
  while (!pending.empty()) {
    const Json* level = pending.back();
    pending.pop_back();
    n += int(level->size());
    for (const Json& node : *level)
      if (const Json* c = node.is_object() ? field(node, "children") : nullptr; c && c->is_array()) pending.push_back(c);
  }
  return n;
}

}  // namespace

Job::Job(std::shared_ptr<const Json> answer) : answer_(std::move(answer)) {
  const Json& a = *answer_;
  const Json* categories = a.is_object() ? field(a, "categories") : nullptr;
  counts_.total = 1 + (categories && categories->is_array() ? treeSize(*categories) : 0) + sizeOf(a, "products") +
                  sizeOf(a, "guests") + sizeOf(a, "carts");
}

void Job::enter() {
  const Json& answer = *answer_;
  switch (part_) {
    case Part::Config:
      if (!answer.is_object()) throw Error("Invalid answer");
      if (!field(answer, "config")) fail("answer", "config");
      break;
    case Part::Categories:
      categories_.clear();
      flattenTree(requiredList(answer, "categories"), categories_);
      break;
    case Part::Products: list_ = &requiredList(answer, "products"); break;
    case Part::Guests: list_ = &requiredList(answer, "guests"); break;
    case Part::Carts: list_ = &requiredList(answer, "carts"); break;
    case Part::Done: break;
  }
  next_ = 0;
  entered_ = true;
}

bool Job::storeCategory(Category& entry) {
  if (entry.parent >= 0 && categories_[size_t(entry.parent)].left) {
    // Below a category that was left out: its place in the tree is unknown.
    entry.left = true;
    ++counts_.skipped;
    return false;
  }
  const Json& node = objectOf(*entry.node, "category");
  CategoryPosModel category;
  try {
    readIntOrNull(node, "id", category.idBackend, "category");
  } catch (const OutOfRange&) {
    entry.left = true;
    throw;
  }
  category.name = requiredText(node, "name", "category");
  category.parentId = entry.parent >= 0 ? categories_[size_t(entry.parent)].idBackend : std::nullopt;
  CategoryPosModel::insertOrUpdateCategory(category);
  entry.idBackend = category.idBackend;
  return true;
}

bool Job::storeNext() {
  const Json& answer = *answer_;
  const size_t count = part_ == Part::Config ? 1 : part_ == Part::Categories ? categories_.size() : list_->size();
  if (next_ >= count) {
    part_ = Part(int(part_) + 1);
    entered_ = false;
    return false;
  }
  const size_t at = next_++;
  ++counts_.done;
  try {
    // A record that fails undoes its own writes and nothing else.
    SqlSavepoint step;
    bool stored = false;
    switch (part_) {
      case Part::Config:
        storeConfig(*field(answer, "config"));
        stored = true;
        break;
      case Part::Categories: stored = storeCategory(categories_[at]); break;
      case Part::Products: stored = storeProduct((*list_)[at]); break;
      case Part::Guests: stored = storeGuest((*list_)[at]); break;
      case Part::Carts: stored = storeCart((*list_)[at]); break;
      case Part::Done: break;
    }
    step.release();
    if (stored) ++counts_.stored;
  } catch (const OutOfRange& e) {
    qDebug().noquote() << "⚠️ downloaded record left out:" << e.what();
    ++counts_.skipped;
  }
  return true;
}

bool Job::step(int budgetMs) {
  QElapsedTimer clock;
  clock.start();
  SqlTransaction transaction;
  try {
    while (part_ != Part::Done) {
      if (!entered_) {
        enter();
        continue;
      }
      if (storeNext() && clock.elapsed() >= budgetMs) break;
    }
  } catch (...) {
    // What was stored before the failure stays.
    part_ = Part::Done;
    transaction.commit();
    throw;
  }
  transaction.commit();
  return part_ == Part::Done;
}

void keepSecrets(const Json& answer) {
  const Json* config = answer.is_object() ? field(answer, "config") : nullptr;
  if (!config || !config->is_object()) return;
  try {
    settings::SettingModel::keepSecretsFromBackend(*config);
  } catch (const std::exception& e) {
    throw Error(e.what());
  }
}

Counts store(const Json& answer) {
  keepSecrets(answer);
  // The caller keeps the answer alive for the call: the job only borrows it.
  Job job(std::shared_ptr<const Json>(std::shared_ptr<const Json>(), &answer));
  while (!job.step(std::numeric_limits<int>::max())) {
  }
  return job.counts();
}

NotifyFuture storeOffThread(std::shared_ptr<const Json> answer, QObject* context, Progress progress) {
  const auto failed = [](const std::exception& e) {
    const QString error = QString::fromUtf8(e.what());
    return NotifyBack::fail(error, {}, error);
  };
  try {
    keepSecrets(*answer);
  } catch (const std::exception& e) {
    return readyNotify(failed(e));
  }
  auto job = std::make_shared<Job>(std::move(answer));
  if (progress) progress(job->counts());
  return DatabaseWriter::run([job, context, progress, failed] {
    // The worker touches nothing of the UI thread: each report is a copy of the counts,
    // queued on the context.
    const auto report = [&] {
      if (progress)
        QMetaObject::invokeMethod(context, [progress, counts = job->counts()] { progress(counts); }, Qt::QueuedConnection);
    };
    try {
      while (!job->step(kSliceMs)) {
        report();
        DatabaseHelper::letWaitingWriterIn();
      }
    } catch (const std::exception& e) {
      report();
      return failed(e);
    }
    report();
    const Counts& counts = job->counts();
    if (counts.skipped > 0) qDebug().noquote() << "⚠️ full download: records left out:" << counts.skipped;
    return NotifyBack::ok(QStringLiteral("stored"),
                          QVariantMap{{QStringLiteral("stored"), counts.stored}, {QStringLiteral("skipped"), counts.skipped}});
  });
}

}  // namespace PosDownload
