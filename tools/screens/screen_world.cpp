#include "screen_world.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTcpServer>

#include "config/app_paths.h"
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
#include "modules/pos/categories/models/pos_category_model.h"
#include "modules/pos/delivery/models/delivery_model.h"
#include "modules/pos/expenses/models/expense_model.h"
#include "modules/pos/categories/models/unit_model.h"
#include "modules/pos/guest/models/guest_model.h"
#include "modules/pos/products/models/product_model.h"
#include "modules/pos/prints/viewmodels/gen_print_template_viewmodel.h"
#include "modules/pos/products/models/product_variant_model.h"

namespace {
quint16 closedPort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  const quint16 port = probe.serverPort();
  probe.close();
  return port;
}
}  // namespace

ScreenWorld::ScreenWorld(const QString& dataDir) {
  AppPaths::setDataDir(dataDir);
  Preferences::setFilePath(dir_.filePath(QStringLiteral("prefs/preferences.ini")));
  SecureStore::setDirectory(dir_.filePath(QStringLiteral("secure")));
  DatabaseHelper::instance().setDirectory(dir_.filePath(QStringLiteral("databases")));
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
  resetSettingsCache();
  Translations::instance().setLanguage(QStringLiteral("vi"));
  for (const auto& [code, value] : {std::pair{"is_online", "1"}, {"enable_variant_order", "1"}, {"currency", "₫"},
                                    {"format_number_decimal", "0"}})
    Preferences::instance().setValue(QStringLiteral("setting_") + QString::fromUtf8(code), QString::fromUtf8(value));
  loadSettingsCache();
  fillShop();
  fillBackOffice();
}

ScreenWorld::~ScreenWorld() {
  DatabaseHelper::instance().close();
  resetSettingsCache();
}

void ScreenWorld::fillShop() {
  SqlTransaction transaction;
  QList<PosCategoryModel> categories;
  for (const char* name : {"Điện thoại", "Phụ kiện", "Linh kiện sửa chữa"}) {
    PosCategoryModel category(QString::fromUtf8(name));
    categories << PosCategoryModel::save(category);
  }
  QList<UnitModel> units;
  for (const auto& [name, isDefault] : {std::pair{"Cái", 1}, {"Chiếc", 0}, {"Bộ", 0}}) {
    UnitModel unit(QString::fromUtf8(name), QString::fromUtf8(name));
    unit.isDefault = isDefault;
    units << UnitModel::save(unit);
  }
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
  int backend = 7001;
  for (int i = 0; i < shop.size(); ++i) {
    const Sample& s = shop[i];
    ProductModel product(QString::fromUtf8(s.name), QString::fromUtf8(s.sku));
    product.unitId = units[s.unit].id;
    product.categoryId = categories[s.category].id;
    product.description = QStringLiteral("Hàng chính hãng, bảo hành 12 tháng");
    ProductModel::save(product);
    if (s.synced) ProductModel::updateBackEndId(*product.id, backend++, formatDateTimeSave(now));
    int stock = 3 + i * 4;
    for (const auto& [variantName, priceIn] : s.variants) {
      ProductVariantModel variant;
      variant.name = QString::fromUtf8(variantName);
      variant.priceIn = priceIn;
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
  for (const auto& [name, isDefault] : {std::pair{"Hóa đơn bán lẻ khổ A5", true}, {"Phiếu bảo hành điện thoại", false}}) {
    InvoiceModel invoice;
    invoice.name = QString::fromUtf8(name);
    invoice.header = QStringLiteral("CỬA HÀNG ĐIỆN THOẠI KORBI\n12 Lê Lợi, Quận 1");
    invoice.body = QStringLiteral("Cảm ơn quý khách đã mua hàng");
    invoice.footer = QStringLiteral("Hàng đã mua xin miễn đổi trả sau 7 ngày");
    invoice.isDefault = isDefault;
    InvoiceModel::save(invoice);
  }
  transaction.commit();
}

// Expenses, carriers and a few paid sales of this month for the back-office screens.
void ScreenWorld::fillBackOffice() {
  SqlTransaction transaction;
  const QDateTime now = QDateTime::currentDateTime();
  int day = 0;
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
  for (const auto& [name, description, isDefault] :
       {std::tuple{"Giao Hàng Nhanh", "Nội thành trong ngày", true}, {"Viettel Post", "Toàn quốc", false}}) {
    DeliveryModel carrier;
    carrier.name = QString::fromUtf8(name);
    carrier.description = QString::fromUtf8(description);
    carrier.apiUrl = QStringLiteral("https://api.example.vn");
    carrier.isDefault = isDefault;
    DeliveryModel::save(carrier);
  }
  for (const auto& [total, cost] : {std::pair{24500000.0, 21000000.0}, {650000.0, 420000.0}}) {
    Sql::insert(QStringLiteral("pos_carts"),
                {{QStringLiteral("user_id"), 1}, {QStringLiteral("quantity"), 1}, {QStringLiteral("status"), QStringLiteral("paid")},
                 {QStringLiteral("total"), total}, {QStringLiteral("total_cost"), cost},
                 {QStringLiteral("vat_amount"), total / 10}, {QStringLiteral("final_total"), total * 1.1},
                 {QStringLiteral("created_at"), formatDateTimeSave(now)}});
  }
  transaction.commit();
}
