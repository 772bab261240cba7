/*
 * Sets up the application state the screen renderer draws from. It points the data, temporary,
 * preference, secure-store and database paths into its own folder dir_, and writes an installation
 * file whose server URLs all lead to a local port with nothing listening. It then registers the
 * login token sources, switches to Vietnamese and seeds the shop settings. Unless an existing
 * database folder is passed in, it fills the database with a sample shop and sales, a community
 * cache and back-office records. fillShop, fillCommunity and fillBackOffice each commit in their
 * own transaction. The destructor closes the database and resets the settings cache.
 */
#include "screen_world.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <tuple>
#include <cmath>

#include "config/app_paths.h"
#include "config/app_setting_helper.h"
#include "config/database_helper.h"
#include "config/format_helpers.h"
#include "config/install_settings.h"
#include "config/json.h"
#include "config/preferences.h"
#include "config/secure_store.h"
#include "modules/pos/invoices/models/invoice_model.h"
#include "config/settings_cache.h"
#include "config/sql.h"
#include "config/translations.h"
#include "modules/pos/bills/models/bill_model.h"
#include "modules/pos/categories/models/pos_category_model.h"
#include "modules/pos/delivery/models/delivery_model.h"
#include "modules/pos/expenses/models/expense_model.h"
#include "modules/pos/categories/models/unit_model.h"
#include "modules/pos/guest/models/guest_model.h"
#include "modules/pos/products/models/product_model.h"
#include "modules/pos/prints/viewmodels/gen_print_template_viewmodel.h"
#include "modules/pos/products/models/product_variant_model.h"
#include "modules/users/controllers/login_forum_controller.h"
#include "modules/users/controllers/login_pos_controller.h"

namespace {
// Listening on port 0 makes the system pick a free local port, and the listener is closed at once.
// The returned port therefore has nothing listening on it.
quint16 closedPort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  const quint16 port = probe.serverPort();
  probe.close();
  return port;
}
}  // namespace

// All paths are set before anything opens a file or the database. The settings cache is reset
// before the settings are written and loaded, so the screens read this world's values.
ScreenWorld::ScreenWorld(const QString& dataDir, const QString& databaseDir) {
  AppPaths::setDataDir(dataDir);
  AppPaths::setTempDir(dir_.filePath(QStringLiteral("tmp")));
  Preferences::setFilePath(dir_.filePath(QStringLiteral("prefs/preferences.ini")));
  SecureStore::setDirectory(dir_.filePath(QStringLiteral("secure")));
  DatabaseHelper::instance().setDirectory(databaseDir.isEmpty() ? dir_.filePath(QStringLiteral("databases")) : databaseDir);
  // Every server URL in the installation file gets the same closed port.
  const QString closed = QStringLiteral("http://127.0.0.1:%1").arg(closedPort());
  Json install = Json::object();
  for (const char* key : {"pos_api_base_url", "account_server_url", "community_server_url", "file_server_url",
                          "einvoice_api_url", "einvoice_portal_url"})
    install[key] = closed.toStdString();
  QFile file(dir_.filePath(QStringLiteral("installation.json")));
  file.open(QIODevice::WriteOnly | QIODevice::Truncate);
  file.write(JsonUtil::dump(install).toUtf8());
  file.close();
  InstallSettings::setFilePath(file.fileName());
  // As the program's start-up does: POS calls send the stored POS token, community
  // requests the community login's.
  LoginPosController::registerTokenSource();
  LoginForumController::registerCommunityLogin();
  resetSettingsCache();
  Translations::instance().setLanguage(QStringLiteral("vi"));
  writeSettings();
  loadSettingsCache();
  // With a database folder given, its existing data is used as it is, and only a fresh folder gets
  // the sample data.
  if (!databaseDir.isEmpty()) return;
  fillShop();
  fillCommunity();
  fillBackOffice();
}

// Each setting is stored as a string preference under "setting_" plus its code. For example,
// "setting_tax_rate" holds "8".
void ScreenWorld::writeSettings() {
  for (const auto& [code, value] : {std::pair{"is_online", "1"}, {"enable_variant_order", "1"}, {"currency", "₫"},
                                    {"format_number_decimal", "0"}, {"enable_tax", "1"}, {"tax_rate", "8"},
                                    {"enable_shipping_status", "1"}})
    Preferences::instance().setValue(QStringLiteral("setting_") + QString::fromUtf8(code), QString::fromUtf8(value));
}

// The community cache: a small category tree, posts of category 1, a post's sub-post
// and a comment thread.
void ScreenWorld::fillCommunity() {
  SqlTransaction transaction;
  // Returns the id Sql::insert gives the new row, which the two child categories use as their
  // parent_id. A null QVariant parent makes a top-level category.
  const auto category = [](int idBackend, const char* name, QVariant parent) {
    return Sql::insert(QStringLiteral("categories"), {{QStringLiteral("id_backend"), idBackend},
                                                      {QStringLiteral("name"), QString::fromUtf8(name)},
                                                      {QStringLiteral("parent_id"), parent}});
  };
  const qint64 phones = category(1, "Điện thoại", QVariant());
  category(2, "Samsung Galaxy", phones);
  category(3, "iPhone", phones);
  category(4, "Sửa chữa phần cứng", QVariant());
  category(5, "Phụ kiện", QVariant());
  const char* titles[] = {"Thay màn hình iPhone 11 hết bao nhiêu?", "Kinh nghiệm ép kính Samsung S23",
                          "Pin điện thoại chai nhanh: nguyên nhân và cách khắc phục", "Chọn cáp sạc nhanh USB-C nào tốt?"};
  // Four posts in category 1 with backend ids 900 to 903. Likes fall 12, 9, 6, 3, and vips
  // alternate 0, 2, 0, 2.
  for (int i = 0; i < 4; ++i)
    Sql::insert(QStringLiteral("posts"), {{QStringLiteral("id_backend"), 900 + i}, {QStringLiteral("name"), QString::fromUtf8(titles[i])},
                                          {QStringLiteral("content"), QStringLiteral("<p>Nội dung bài viết</p>")},
                                          {QStringLiteral("likes"), 12 - i * 3}, {QStringLiteral("vips"), i % 2 * 2},
                                          {QStringLiteral("user_name"), QStringLiteral("Nguyễn Văn An")},
                                          {QStringLiteral("category_id"), 1}});
  // A sub-post attached to post_id 1, with empty thumbnail and image lists.
  Sql::insert(QStringLiteral("postvips"), {{QStringLiteral("id_backend"), 50}, {QStringLiteral("post_id"), 1},
                                           {QStringLiteral("name"), QStringLiteral("Bảng giá thay màn hình tháng này")},
                                           {QStringLiteral("content"), QStringLiteral("<p>Màn zin: 1.850.000₫ – bảo hành 6 tháng.</p>")},
                                           {QStringLiteral("list_thumb_id"), QStringLiteral("[]")},
                                           {QStringLiteral("list_image_id"), QStringLiteral("[]")}});
  // Every comment belongs to object 1 and is dated two hours before now.
  const auto comment = [](int idBackend, QVariant parent, const char* user, const char* text) {
    Sql::insert(QStringLiteral("comments"), {{QStringLiteral("id_backend"), idBackend}, {QStringLiteral("parent_id"), parent},
                                             {QStringLiteral("object_id"), 1}, {QStringLiteral("user_name"), QString::fromUtf8(user)},
                                             {QStringLiteral("content"), QString::fromUtf8(text)},
                                             {QStringLiteral("created_at"), formatDateTimeSave(QDateTime::currentDateTime().addSecs(-7200))}});
  };
  comment(70, QVariant(), "Trần Thị Bình", "<p>Shop mình thay màn zin giá tốt, bạn ghé nhé.</p>");
  // parent_id 70 is the first comment's backend id, which makes this row a reply to it.
  comment(71, 70, "Lê Minh", "<p>Cảm ơn bạn, mai mình qua.</p>");
  comment(72, QVariant(), "Phạm Hoa", "<p>Có giao tận nơi không ạ?</p>");
  transaction.commit();
}

ScreenWorld::~ScreenWorld() {
  DatabaseHelper::instance().close();
  resetSettingsCache();
}

// Later rows refer to the ids of earlier ones, assuming ids are numbered from 1 in insertion
// order. For example, fillSales uses guest ids 1 to 3 and variant ids 1 to 8 in the order saved
// here.
void ScreenWorld::fillShop() {
  SqlTransaction transaction;
  QList<PosCategoryModel> categories;
  for (const char* name : {"Điện thoại", "Phụ kiện", "Linh kiện sửa chữa"}) {
    PosCategoryModel category(QString::fromUtf8(name));
    categories << PosCategoryModel::save(category);
  }
  QList<UnitModel> units;
  // "Cái" is the default unit. save returns the stored record with its id, which is kept for
  // linking products.
  for (const auto& [name, isDefault] : {std::pair{"Cái", 1}, {"Chiếc", 0}, {"Bộ", 0}}) {
    UnitModel unit(QString::fromUtf8(name), QString::fromUtf8(name));
    unit.isDefault = isDefault;
    units << UnitModel::save(unit);
  }
  // unit and category are indexes into the lists saved above, not ids. synced products also get a
  // backend id.
  struct Sample {
    const char* name;
    const char* sku;
    QList<std::pair<const char*, double>> variants;  // name, purchase price
    int unit;
    int category;
    bool synced;
  };
  const QList<Sample> shop = {
      {"iPhone 14 Pro Max 256GB", "IP14PM256", {{"Tím", 24500000}, {"Vàng", 24500000}, {"Đen", 24000000}}, 1, 0, true},
      {"Ốp lưng Samsung Galaxy S23 Ultra", "OPS23U", {{"Trong suốt", 45000}}, 0, 1, false},
      {"Cáp sạc nhanh USB-C 1m", "CAPUSBC1", {{"Trắng", 30000}, {"Đen", 32000}}, 0, 1, true},
      {"Màn hình thay thế iPhone 11", "MHIP11", {{"Loại tốt", 850000}}, 2, 2, false},
      {"Xiaomi Redmi Note 13 8GB/128GB", "RMN13", {{"Xanh", 4100000}, {"Đen", 4100000}}, 1, 0, false},
  };
  const QDateTime now = QDateTime::currentDateTime();
  // Backend ids are handed out only to synced products, in order: the first product gets 7001 and
  // the third gets 7002.
  int backend = 7001;
  for (int i = 0; i < shop.size(); ++i) {
    const Sample& s = shop[i];
    ProductModel product(QString::fromUtf8(s.name), QString::fromUtf8(s.sku));
    product.unitId = units[s.unit].id;
    product.categoryId = categories[s.category].id;
    product.description = QStringLiteral("Hàng chính hãng, bảo hành 12 tháng");
    ProductModel::save(product);
    if (s.synced) ProductModel::updateBackEndId(*product.id, backend++, formatDateTimeSave(now));
    // Opening stock per product is 3 + 4i, giving 3, 7, 11, 15 and 19. Each later variant of the
    // same product gets 2 less, floored at 0, so the first product's three variants hold 3, 1 and
    // 0.
    int stock = 3 + i * 4;
    for (const auto& [variantName, priceIn] : s.variants) {
      ProductVariantModel variant;
      variant.name = QString::fromUtf8(variantName);
      variant.priceIn = priceIn;
      // The selling price is the purchase price plus 25%: 24,500,000 becomes 30,625,000, the price
      // the sales below use.
      variant.price = priceIn * 1.25;
      variant.alertQuantity = 2;
      variant.productId = *product.id;
      ProductVariantModel::save(variant);
      Sql::insert(QStringLiteral("pos_inventory_movements"),
                  {{QStringLiteral("sku"), product.sku}, {QStringLiteral("product_id"), *product.id},
                   {QStringLiteral("variant_id"), *variant.id}, {QStringLiteral("quantity"), stock},
                   {QStringLiteral("type"), QStringLiteral("in")}});
      // Two days of history: the opening stock yesterday, a sale today.
      for (int day = 1; day >= 0; --day) {
        // Yesterday's log is an "in" of stock + 1, from 0 up to stock + 1. Today's is an "out" of
        // 1, from stock + 1 down to stock. With stock 7, that gives in 8 (0→8) and then out 1
        // (8→7), ending at the movement row's quantity.
        const int quantity = day ? stock + 1 : 1;
        Sql::insert(QStringLiteral("pos_inventory_logs"),
                    {{QStringLiteral("product_id"), *product.id}, {QStringLiteral("variant_id"), *variant.id},
                     {QStringLiteral("quantity"), quantity},
                     {QStringLiteral("quantity_old"), day ? 0 : stock + 1},
                     {QStringLiteral("quantity_new"), day ? stock + 1 : stock},
                     {QStringLiteral("type"), day ? QStringLiteral("in") : QStringLiteral("out")},
                     {QStringLiteral("created_at"), formatDateTimeSave(now.addDays(-day))},
                     {QStringLiteral("updated_at"), formatDateTimeSave(now.addDays(-day))}});
      }
      stock = stock > 1 ? stock - 2 : 0;
    }
  }
  for (const auto& [name, phone] : {std::pair{"Nguyễn Văn An", "0901234567"}, {"Trần Thị Bích Ngọc", "0912345678"},
                                    {"Công ty TNHH Điện thoại Đức Huy", "02838123456"}}) {
    GuestModel guest(QString::fromUtf8(name));
    guest.phone = QString::fromUtf8(phone);
    GuestModel::save(guest);
  }
  // One regular customer with every detail filled, for the customer screens.
  GuestModel regular = *GuestModel::find(1);
  regular.nameSort = QStringLiteral("Anh An");
  regular.customerRating = 4;
  regular.address = QStringLiteral("12 Lê Lợi, Quận 1, TP. Hồ Chí Minh");
  regular.taxCode = QStringLiteral("0312345678");
  regular.companyName = QStringLiteral("Cửa hàng An Phát");
  regular.description = QStringLiteral("Khách quen, hay mua phụ kiện");
  GuestModel::save(regular);
  // The label samples, the 35 x 18 mm one the default label template.
  GenPrintTemplateViewmodel::createSampleTemplates();
  Sql::exec(QStringLiteral("UPDATE print_templates SET is_default = 1 WHERE id = 2"));
  // Two invoice templates, of which only the first is default. The invoiceTemplateById sample
  // looks up record 1 among them.
  for (const auto& [name, isDefault] : {std::pair{"Hóa đơn bán lẻ khổ A5", true}, {"Phiếu bảo hành điện thoại", false}}) {
    InvoiceModel invoice;
    invoice.name = QString::fromUtf8(name);
    invoice.header = QStringLiteral("CỬA HÀNG ĐIỆN THOẠI KORBI\n12 Lê Lợi, Quận 1");
    invoice.body = QStringLiteral("Cảm ơn quý khách đã mua hàng");
    invoice.footer = QStringLiteral("Hàng đã mua xin miễn đổi trả sau 7 ngày");
    invoice.isDefault = isDefault;
    InvoiceModel::save(invoice);
  }
  // Invoices: two purchases and a sale to the regular customer, this month.
  const QString month = now.toString(QStringLiteral("yyyy-MM"));
  // day is a two-digit day of the current month, combined below into yyyy-MM-dd 09:30:00.
  for (const auto& [name, type, total, day] :
       {std::tuple{"Công ty TNHH Phân phối Di Động Việt", "in", 48000000.0, "05"},
        {"Công ty CP Phụ kiện Sài Gòn", "in", 1250000.0, "03"}, {"Nguyễn Văn An", "out", 24500000.0, "02"}}) {
    BillModel bill;
    bill.name = QString::fromUtf8(name);
    bill.type = QString::fromLatin1(type);
    bill.total = total;
    // VAT is fixed at 10%: a total of 48,000,000 gives a vatAmount of 4,800,000 and a finalTotal
    // of 52,800,000.
    bill.vatPercent = 10;
    bill.vatAmount = total / 10;
    bill.finalTotal = total * 1.1;
    bill.invoiceNo = QStringLiteral("1");
    bill.invoiceCode = QStringLiteral("C26TAA");
    bill.maCqThue = QStringLiteral("00A1B2C3D4E5F6");
    // Only the sale, type "out", is linked to customer 1.
    if (bill.type == QLatin1String("out")) bill.guestId = 1;
    bill.createdAt = month + QStringLiteral("-") + QLatin1String(day) + QStringLiteral(" 09:30:00");
    BillModel::save(bill);
  }
  // The sales are written inside the same transaction, after the products and customers they refer
  // to exist.
  fillSales(now);
  transaction.commit();
}

// A few sales over two days, for the sales list, its detail panel and the till's cart:
// a paid sale on credit of the regular customer, a draft with a note, an unpaid sale
// being shipped (uploaded), yesterday a paid sale without customer and a returned one.
void ScreenWorld::fillSales(const QDateTime& now) {
  // product and variant are row ids from fillShop. Prices are per unit, and line totals are
  // multiplied out when the items are inserted.
  struct Line {
    qint64 product;
    qint64 variant;
    const char* name;
    int quantity;
    double priceIn;
    double price;
  };
  // guest 0 means the sale has no customer. A sale is dated midnight daysAgo days back plus
  // minutes, so 540 is 09:00.
  struct Sale {
    const char* name;
    const char* status;
    const char* payment;
    qint64 guest;  // 0: none
    int daysAgo;
    int minutes;
    const char* note;
    const char* shipping;
    bool synced;
    QList<Line> lines;
  };
  const QList<Sale> sales = {
      {"DH-0005", "paid", "credit", 1, 0, 540, "Khách hẹn trả nợ cuối tháng", "delivered", true,
       {{1, 1, "iPhone 14 Pro Max 256GB - Tím", 1, 24500000, 30625000}, {3, 5, "Cáp sạc nhanh USB-C 1m - Trắng", 2, 30000, 37500}}},
      {"DH-0004", "draft", "cash", 2, 0, 480, "Giữ hàng đến 17h", "pending", false,
       {{2, 4, "Ốp lưng Samsung Galaxy S23 Ultra - Trong suốt", 3, 45000, 56250}}},
      {"DH-0003", "pending", "banking", 0, 0, 420, "", "shipping", true,
       {{5, 8, "Xiaomi Redmi Note 13 8GB/128GB - Xanh", 1, 4100000, 5125000}}},
      {"DH-0002", "paid", "cash", 0, 1, 600, "", "delivered", true,
       {{4, 7, "Màn hình thay thế iPhone 11 - Loại tốt", 1, 850000, 1062500}, {3, 6, "Cáp sạc nhanh USB-C 1m - Đen", 1, 32000, 40000}}},
      {"DH-0001", "returned", "cash", 3, 1, 560, "", "returned", false,
       {{2, 4, "Ốp lưng Samsung Galaxy S23 Ultra - Trong suốt", 1, 45000, 56250}}},
  };
  // Oldest first, so the newest sale has the highest id as at a real till.
  for (auto sale = sales.rbegin(); sale != sales.rend(); ++sale) {
    // Cart totals are summed from the lines. For DH-0005 this gives 30,625,000 × 1 + 37,500 × 2 =
    // 30,700,000, a cost of 24,560,000 and a quantity of 3.
    double total = 0, cost = 0;
    int quantity = 0;
    for (const Line& line : sale->lines) {
      total += line.price * line.quantity;
      cost += line.priceIn * line.quantity;
      quantity += line.quantity;
    }
    // VAT is 8% of the total rounded to a whole unit: 30,700,000 gives 2,456,000 and a final total
    // of 33,156,000.
    const double vat = std::round(total * 0.08);
    // Built from the date at midnight, so the time of day is exactly the given minutes, whatever
    // the current time is.
    const QString at = formatDateTimeSave(QDateTime(now.date().addDays(-sale->daysAgo), QTime(0, 0)).addSecs(sale->minutes * 60));
    QVariantMap row{{QStringLiteral("name"), QString::fromUtf8(sale->name)},
                    {QStringLiteral("user_id"), 1},
                    {QStringLiteral("status"), QString::fromUtf8(sale->status)},
                    {QStringLiteral("payment_method"), QString::fromUtf8(sale->payment)},
                    {QStringLiteral("shipping_status"), QString::fromUtf8(sale->shipping)},
                    {QStringLiteral("quantity"), quantity},
                    {QStringLiteral("total"), total},
                    {QStringLiteral("total_cost"), cost},
                    {QStringLiteral("vat_percent"), 8},
                    {QStringLiteral("vat_amount"), vat},
                    {QStringLiteral("final_total"), total + vat},
                    {QStringLiteral("synced"), sale->synced ? 1 : 0},
                    {QStringLiteral("created_at"), at},
                    {QStringLiteral("updated_at"), at}};
    // An empty note leaves the column out of the inserted row.
    if (*sale->note) row.insert(QStringLiteral("note"), QString::fromUtf8(sale->note));
    // guest_name takes the customer's nameSort when it is set, else the name.
    if (sale->guest) {
      const GuestModel guest = *GuestModel::find(sale->guest);
      row.insert(QStringLiteral("guest_id"), sale->guest);
      row.insert(QStringLiteral("guest_name"), guest.nameSort.value_or(guest.name));
    }
    // The new cart id links the item rows inserted next.
    const qint64 cartId = Sql::insert(QStringLiteral("pos_carts"), row);
    for (const Line& line : sale->lines) {
      const QString name = QString::fromUtf8(line.name);
      // search_slug is derived from the item name with the app's slug helper.
      Sql::insert(QStringLiteral("pos_cart_items"),
                  {{QStringLiteral("cart_id"), cartId}, {QStringLiteral("product_id"), line.product},
                   {QStringLiteral("variant_id"), line.variant}, {QStringLiteral("name"), name},
                   {QStringLiteral("search_slug"), AppSettingHelper::createSearchSlug(name)},
                   {QStringLiteral("type"), QStringLiteral("product")}, {QStringLiteral("price_in"), line.priceIn},
                   {QStringLiteral("price"), line.price}, {QStringLiteral("discount"), 0},
                   {QStringLiteral("quantity"), line.quantity}, {QStringLiteral("total"), line.price * line.quantity},
                   {QStringLiteral("total_cost"), line.priceIn * line.quantity}, {QStringLiteral("unit_name"), QStringLiteral("Cái")},
                   {QStringLiteral("created_at"), at}, {QStringLiteral("updated_at"), at}});
    }
  }
}

// Expenses, carriers and a few paid sales of this month for the back-office screens.
void ScreenWorld::fillBackOffice() {
  // All back-office rows commit together.
  SqlTransaction transaction;
  const QDateTime now = QDateTime::currentDateTime();
  int day = 0;
  // Each expense is dated one day before the previous one: today, then 1, 2 and 3 days ago.
  for (const auto& [name, amount] : {std::pair{"Tiền điện tháng này", 1250000.0}, {"Thuê mặt bằng", 8000000.0},
                                     {"Mua túi nilon và băng keo", 85000.0}, {"Phí giao hàng", 30000.0}}) {
    ExpenseModel expense;
    expense.name = QString::fromUtf8(name);
    expense.quantity = 1;
    expense.amount = expense.total = amount;
    expense.status = QStringLiteral("paid");
    expense.createdAt = expense.updatedAt = formatDateTimeSave(now.addDays(-day++));
    ExpenseModel::save(expense);
  }
  // Two carriers, of which only the first is the default.
  for (const auto& [name, description, isDefault] :
       {std::tuple{"Giao Hàng Nhanh", "Nội thành trong ngày", true}, {"Viettel Post", "Toàn quốc", false}}) {
    DeliveryModel carrier;
    carrier.name = QString::fromUtf8(name);
    carrier.description = QString::fromUtf8(description);
    carrier.apiUrl = QStringLiteral("https://api.example.vn");
    carrier.isDefault = isDefault;
    DeliveryModel::save(carrier);
  }
  // Two paid carts dated now, with no items or customer, and with 10% VAT: 24,500,000 gives a
  // final total of 26,950,000.
  for (const auto& [total, cost] : {std::pair{24500000.0, 21000000.0}, {650000.0, 420000.0}}) {
    Sql::insert(QStringLiteral("pos_carts"),
                {{QStringLiteral("user_id"), 1}, {QStringLiteral("quantity"), 1}, {QStringLiteral("status"), QStringLiteral("paid")},
                 {QStringLiteral("total"), total}, {QStringLiteral("total_cost"), cost},
                 {QStringLiteral("vat_amount"), total / 10}, {QStringLiteral("final_total"), total * 1.1},
                 {QStringLiteral("created_at"), formatDateTimeSave(now)}});
  }
  transaction.commit();
}
