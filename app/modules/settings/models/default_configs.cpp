/*
 * Holds the built-in catalogue of settings. Each entry has a code, a label key, a type, a default
 * text, help text and a group, and some also carry a list of options or a secret flag. The
 * catalogue is a static list built once from small helpers, and every public look-up walks it in
 * its fixed order. defaultConfigs and findDefaultConfig pass each entry through
 * withInstallationDefault, so the installation-specific default is filled in at read time, while
 * isSecretSetting reads the flag straight from the list. A separate static map gives, for each
 * option code, the translation key of each allowed value.
 */
#include "modules/settings/models/default_configs.h"

#include "config/install_settings.h"

namespace settings {

namespace {

// name falls back to the code when none is given. entry("enable_device_auto", …, "device_auto")
// yields code enable_device_auto and name device_auto, while entry("currency", …) yields currency
// for both. The C strings are read as UTF-8.
SettingEntry entry(const char* code, const char* type, const QString& value, const QString& description,
                   const char* group, const char* name = nullptr) {
  SettingEntry e;
  e.code = QString::fromUtf8(code);
  e.name = name ? QString::fromUtf8(name) : e.code;
  e.type = QString::fromUtf8(type);
  e.value = value;
  e.description = description;
  e.groupName = QString::fromUtf8(group);
  return e;
}

// Both modifiers take the entry by value and return the changed copy, so they can wrap entry(...)
// calls and be nested inside the initializer list.
SettingEntry secret(SettingEntry e) {
  e.secret = true;
  return e;
}

SettingEntry withOptions(SettingEntry e, QList<SettingOption> options) {
  e.options = std::move(options);
  return e;
}

// Built on the first call and kept for the program's life; the returned reference stays valid, and
// the order written here is the order every caller sees.
const QList<SettingEntry>& table() {
  static const QList<SettingEntry> entries = [] {
    const QString empty = QLatin1String("");
    // Each group name is spelled once here and reused across its entries.
    const char* pos = "pos";
    const char* online = "pos_online";
    const char* general = "general";
    const char* initial = "initial";
    const char* email = "email";
    // Entries of the same group sit together in this list, so walking it in order yields each
    // group as one contiguous block.
    return QList<SettingEntry>{
        entry("company_name", "string", QStringLiteral("Công ty A"), QStringLiteral("Tên công ty"), pos),
        entry("company_tax_code", "string", empty, QStringLiteral("Mã số thuế"), pos),
        entry("company_address", "string", empty, QStringLiteral("Địa chỉ doanh nghiệp"), pos),
        entry("company_phone", "string", empty, QStringLiteral("Số điện thoại doanh nghiệp"), pos),
        entry("company_email", "string", empty, QStringLiteral("Thư điện tử doanh nghiệp"), pos),
        entry("company_website", "string", empty, QStringLiteral("Website https://.."), pos),
        entry("company_bank_name", "string", empty, QStringLiteral("Bank name"), pos),
        entry("company_bank_number", "string", empty, QStringLiteral("company_bank_number"), pos),
        entry("company_logo", "string", empty, QStringLiteral("Ảnh Logo"), pos),
        entry("usb_token_seri", "string", empty, QStringLiteral("Usb token seri"), pos),
        withOptions(entry("price_discount_type", "option", QStringLiteral("off"),
                          QStringLiteral("Cách nhập giá bán trong POS"), pos),
                    {{QStringLiteral("off"), QStringLiteral("Không sử dụng giảm giá")},
                     {QStringLiteral("discount"), QStringLiteral("Nhập giảm giá")},
                     {QStringLiteral("final_price_out"), QStringLiteral("Nhập giá bán ra")}}),
        entry("show_discount_column", "bool", QStringLiteral("0"), QStringLiteral("Show Discount column"), pos),
        entry("focus_pos", "bool", QStringLiteral("0"), QStringLiteral("Auto focus in form POS"), pos),
        entry("enable_stock", "bool", QStringLiteral("1"), QStringLiteral("Bật tồn kho và sản phẩm"), pos),
        entry("enable_payment_method", "bool", QStringLiteral("0"), QStringLiteral("Bật xuất hiện thanh toán"), pos),
        entry("currency", "string", QStringLiteral("VND"), QStringLiteral("Tiền tệ mặc định"), pos),
        entry("format_number_decimal", "number", QStringLiteral("0"), QStringLiteral("Format số thập phân phía sau"),
              pos),
        entry("format_number", "string", QStringLiteral("#,###"), QStringLiteral("Format số (1234567 → 1,234,567)"),
              pos),
        entry("enable_tax", "bool", QStringLiteral("0"), QStringLiteral("Bật xuất hóa đơn"), pos),
        entry("tax_rate", "number", QStringLiteral("10"), QStringLiteral("Thuế GTGT (%)"), pos),
        entry("enable_device_auto", "bool", QStringLiteral("0"),
              QStringLiteral("Tự động cập nhật dữ liệu từ USB cho iPhone/Android (có thể làm chậm giao diện)."), pos,
              "device_auto"),
        entry("enable_quick_product", "bool", QStringLiteral("1"),
              QStringLiteral("Sử dụng để thêm sản phẩm vào giỏ hàng nhanh chóng, mà không cần phải tạo sản phẩm và "
                             "thêm tồn kho trước."),
              pos, "quick_product"),
        entry("enable_shipping_status", "bool", QStringLiteral("1"), QStringLiteral("Trạng thái vận chuyển"), pos,
              "shipping_status"),
        entry("print_template", "string", empty, QStringLiteral("Mẫu in hóa đơn"), pos),
        entry("enable_guest", "bool", QStringLiteral("1"), QStringLiteral("Bật Khách hàng module"), pos),
        entry("enable_quick_guest", "bool", QStringLiteral("1"), QStringLiteral("Thêm khách hàng nhanh nhất"), pos,
              "quick_guest"),
        entry("enable_variant_order", "bool", QStringLiteral("0"), QStringLiteral("Variant Order Salre"), pos),
        entry("bill_api_name", "string", empty, QStringLiteral("Nhà cung cấp hóa đơn điện tử"), pos),
        entry("bill_api_client", "string", empty, QStringLiteral("API Client hóa đơn điện tử"), pos),
        secret(entry("bill_api_secrect", "string", empty, QStringLiteral("API Secret hóa đơn điện tử"), pos)),

        entry("pos_online", "bool", QStringLiteral("0"), QStringLiteral("Sys Serve"), online),
        // The installation's address is filled in by defaultConfigs().
        entry("shop_api_domain", "string", empty, QStringLiteral("Shop Api Domain"), online),
        entry("shop_api_client", "string", QStringLiteral("xxxx"), QStringLiteral("Shop Api Client"), online),
        secret(entry("shop_api_screct", "string", QStringLiteral("xxxx"), QStringLiteral("Shop Api Screct"), online)),

        entry("general_setting", "string", empty, QStringLiteral("Category"), general),
        entry("format_date", "string", QStringLiteral("dd-mm-yyyy"), QStringLiteral("Format date"), general),
        entry("time_zone", "string", QStringLiteral("Asia/Ho_Chi_Minh"), QStringLiteral("Time Zone"), general),
        withOptions(entry("font_size", "option", QStringLiteral("medium"), QStringLiteral("Thay đổi kích thước cỡ chữ"),
                          general),
                    {{QStringLiteral("small"), QStringLiteral("small")},
                     {QStringLiteral("medium"), QStringLiteral("medium")},
                     {QStringLiteral("larger"), QStringLiteral("larger")},
                     {QStringLiteral("big_larger"), QStringLiteral("big_larger")}}),

        entry("default_tab", "option_dynamic", QStringLiteral("0"), QStringLiteral("Tab default"), initial),
        entry("enable_module_pos_app", "bool", QStringLiteral("1"), QStringLiteral("enable pos module"), initial),
        entry("enable_module_pos_online", "bool", QStringLiteral("0"), QStringLiteral("enable pos Online"), initial),
        entry("enable_module_forum_mobile", "bool", QStringLiteral("1"), QStringLiteral("enable Forum Mobile"), initial),
        entry("enable_module_mobile_tool", "bool", QStringLiteral("0"), QStringLiteral("enable module mobile"), initial),
        entry("enable_module_chat_app", "bool", QStringLiteral("0"), QStringLiteral("enable module Chat "), initial),
        entry("setup_done", "bool", QStringLiteral("0"), QStringLiteral("setup_done"), initial),

        entry("email_config_sent", "string", QStringLiteral("ex:yourshop@gmail.com..."),
              QStringLiteral("email_config_sent_description"), email),
        secret(entry("email_password_app", "string", QStringLiteral("xxxx xxxx xxxx xxxx"),
                     QStringLiteral("email_password_app_description"), email)),
        entry("backup_to_email", "string", empty, QStringLiteral("Backup to Email"), email),
        entry("backup_frequency", "string", empty, QStringLiteral("backup frequency"), email),
        entry("email_config_done", "bool", QStringLiteral("0"), QStringLiteral("email_config_done"), email),
    };
  }();
  // The same static list is returned to every caller; isSecretSetting reads it directly because
  // the secret flag does not depend on the installation.
  return entries;
}

}  // namespace

namespace {
// The one default that depends on the installation, read anew on every look-up so that
// the whole catalogue and a single entry always agree.
SettingEntry withInstallationDefault(SettingEntry e) {
  // Only shop_api_domain is touched, and when the installation value is absent its default becomes
  // an empty string. Only the copy is changed, never the static table.
  if (e.code == QLatin1String("shop_api_domain"))
    e.value = InstallSettings::valueOr(InstallSettings::kPosApiBaseUrl, QLatin1String(""));
  return e;
}
}  // namespace

QList<SettingEntry> defaultConfigs() {
  QList<SettingEntry> entries;
  // Reserving the table size avoids regrowth; the result is a separate list, so changing it leaves
  // the table as it was.
  entries.reserve(table().size());
  for (const SettingEntry& e : table()) entries.append(withInstallationDefault(e));
  return entries;
}

std::optional<SettingEntry> findDefaultConfig(const QString& code) {
  // A linear scan in catalogue order that compares codes exactly, case included, and returns the
  // first match.
  for (const SettingEntry& e : table())
    if (e.code == code) return withInstallationDefault(e);
  return std::nullopt;
}

bool isSecretSetting(const QString& code) {
  // An unknown code counts as not secret, so a code the catalogue lacks is handled like any plain
  // setting.
  for (const SettingEntry& e : table())
    if (e.code == code) return e.secret;
  return false;
}

const QMap<QString, QList<OptionLabel>>& settingOptionLabels() {
  // A static map built once and keyed by option code, where each list gives the order in which
  // values are offered; only price_discount_type and font_size are present.
  static const QMap<QString, QList<OptionLabel>> labels{
      {QStringLiteral("price_discount_type"),
       {{QStringLiteral("off"), QStringLiteral("price_discount_off")},
        {QStringLiteral("discount"), QStringLiteral("price_discount_discount")},
        {QStringLiteral("final_price_out"), QStringLiteral("price_discount_final")},
        {QStringLiteral("final"), QStringLiteral("price_discount_off")}}},
      {QStringLiteral("font_size"),
       {{QStringLiteral("small"), QStringLiteral("small")},
        {QStringLiteral("medium"), QStringLiteral("medium")},
        {QStringLiteral("larger"), QStringLiteral("larger")},
        {QStringLiteral("big_larger"), QStringLiteral("big_larger")}}},
  };
  return labels;
}

QString optionLabelKey(const QString& code, const QString& value) {
  // QMap::value on a missing code returns an empty list, so an unknown code and an unknown value
  // both fall through to an empty result. For example, ("price_discount_type", "final") returns
  // price_discount_off, the same key as "off".
  for (const OptionLabel& label : settingOptionLabels().value(code))
    if (label.value == value) return label.labelKey;
  return QString();
}

}  // namespace settings
