/*
 * Checks the built-in settings catalogue that defaultConfigs returns. It covers the catalogue's
 * size, its split by group and by type, the uniqueness of names and codes, and selected entries
 * checked by position. It also checks that isSecretSetting agrees with each entry's secret flag.
 * The shop domain default follows the install settings, option values map to label keys, and the
 * catalogue's defaults stay out of the settings cache until something is saved.
 */
#include <QSet>
#include <QTest>

#include "config/settings_cache.h"
#include "modules/settings/models/default_configs.h"
#include "support/test_env.h"
#include "support/test_registry.h"

using namespace settings;

// The settings catalogue: its shape, a few rows as stored texts, the option labels.
class DefaultConfigsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void countsAndUniqueness() {
    TestEnv env;
    const QList<SettingEntry> all = defaultConfigs();
    // Fifty entries in all. The group tally below sums to 30+4+4+7+5=50 and the type tally to
    // 26+19+2+2+1=50.
    QCOMPARE(all.size(), 50);
    QMap<QString, int> groups, types;
    QSet<QString> names, codes;
    for (const SettingEntry& e : all) {
      ++groups[e.groupName];
      ++types[e.type];
      names.insert(e.name);
      codes.insert(e.code);
    }
    QCOMPARE(groups, (QMap<QString, int>{{"pos", 30}, {"pos_online", 4}, {"general", 4}, {"initial", 7}, {"email", 5}}));
    QCOMPARE(types, (QMap<QString, int>{{"string", 26}, {"bool", 19}, {"number", 2}, {"option", 2}, {"option_dynamic", 1}}));
    QCOMPARE(names.size(), 50);
    QCOMPARE(codes.size(), 50);
    // An entry's name may equal its own code, but never the code of another entry, so a name
    // cannot be mistaken for some other entry's code.
    for (const SettingEntry& e : all)
      if (e.name != e.code) QVERIFY2(!codes.contains(e.name), qPrintable(e.name));
    // Groups stay together, in catalogue order.
    QStringList order;
    // A group name is appended only when it differs from the last one seen. A group split into two
    // runs would therefore appear twice in the order.
    for (const SettingEntry& e : all)
      if (order.isEmpty() || order.last() != e.groupName) order << e.groupName;
    QCOMPARE(order, (QStringList{"pos", "pos_online", "general", "initial", "email"}));
    // These codes have no catalogue entry, so the look-up finds nothing.
    for (const char* code : {"is_online", "is_offline", "locale"}) QVERIFY(!findDefaultConfig(code));
  }

  void spotRows_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("secret");
    // Each row pins the entry at an index in the catalogue. The code and name differ for the
    // renamed entries, and value is the default as stored text.
    QTest::newRow("first") << 0 << "company_name" << "company_name" << "string" << "Công ty A" << "Tên công ty" << false;
    QTest::newRow("renamed") << 20 << "enable_device_auto" << "device_auto" << "bool" << "0"
                             << "Tự động cập nhật dữ liệu từ USB cho iPhone/Android (có thể làm chậm giao diện)." << false;
    QTest::newRow("renamed 2") << 22 << "enable_shipping_status" << "shipping_status" << "bool" << "1"
                               << "Trạng thái vận chuyển" << false;
    QTest::newRow("renamed 4") << 25 << "enable_quick_guest" << "quick_guest" << "bool" << "1"
                               << "Thêm khách hàng nhanh nhất" << false;
    QTest::newRow("typo kept") << 26 << "enable_variant_order" << "enable_variant_order" << "bool" << "0"
                               << "Variant Order Salre" << false;
    // A secret whose default is an empty string.
    QTest::newRow("bill secret") << 29 << "bill_api_secrect" << "bill_api_secrect" << "string" << ""
                                 << "API Secret hóa đơn điện tử" << true;
    QTest::newRow("shop secret") << 33 << "shop_api_screct" << "shop_api_screct" << "string" << "xxxx"
                                 << "Shop Api Screct" << true;
    QTest::newRow("start tab") << 38 << "default_tab" << "default_tab" << "option_dynamic" << "0" << "Tab default" << false;
    // The description is compared exactly, trailing blank included.
    QTest::newRow("trailing blank") << 43 << "enable_module_chat_app" << "enable_module_chat_app" << "bool" << "0"
                                    << "enable module Chat " << false;
    QTest::newRow("mail secret") << 46 << "email_password_app" << "email_password_app" << "string"
                                 << "xxxx xxxx xxxx xxxx" << "email_password_app_description" << true;
    QTest::newRow("last") << 49 << "email_config_done" << "email_config_done" << "bool" << "0" << "email_config_done"
                          << false;
  }
  void spotRows() {
    QFETCH(int, index);
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, type);
    QFETCH(QString, value);
    QFETCH(QString, description);
    QFETCH(bool, secret);
    TestEnv env;
    // The entry is taken by position, so reordering the catalogue changes which entry each row
    // checks.
    const SettingEntry e = defaultConfigs().at(index);
    QCOMPARE(e.code, code);
    QCOMPARE(e.name, name);
    QCOMPARE(e.type, type);
    QCOMPARE(e.value, value);
    QCOMPARE(e.description, description);
    QCOMPARE(e.secret, secret);
    // isSecretSetting is asked by code and must agree with the entry's own flag.
    QCOMPARE(isSecretSetting(code), secret);
  }

  void shopDomainDefaultIsTheInstallationAddress() {
    TestEnv env;
    // The lambda rebuilds the catalogue on each call, so a later change to the install settings
    // shows up.
    auto domain = [] { return defaultConfigs().at(31); };
    QCOMPARE(domain().code, QStringLiteral("shop_api_domain"));
    // With no install address set, the default is an empty string.
    QCOMPARE(domain().value, QString(""));
    // Once the install settings carry an API base URL, the domain default becomes that URL.
    env.setInstallSettings({{"pos_api_base_url", "https://pos.example.test"}});
    QCOMPARE(domain().value, QStringLiteral("https://pos.example.test"));
    // A look-up of the one entry gives what the catalogue gives.
    QCOMPARE(findDefaultConfig("shop_api_domain")->value, QStringLiteral("https://pos.example.test"));
  }

  void optionLabels() {
    // optionLabelKey maps one stored option value to its label key, entry by entry rather than by
    // position in the list.
    QCOMPARE(optionLabelKey("price_discount_type", "final"), QStringLiteral("price_discount_off"));
    QCOMPARE(optionLabelKey("price_discount_type", "final_price_out"), QStringLiteral("price_discount_final"));
    // An unknown value gives a null string.
    QCOMPARE(optionLabelKey("price_discount_type", "server_value"), QString());
    QStringList values;
    // The values come back in the order in which the labels are declared.
    for (const OptionLabel& l : settingOptionLabels().value("price_discount_type")) values << l.value;
    QCOMPARE(values, (QStringList{"off", "discount", "final_price_out", "final"}));
    // font_size has four option labels.
    QCOMPARE(settingOptionLabels().value("font_size").size(), 4);
  }

  void defaultsReachNobodyBeforeASave() {
    TestEnv env;
    // The cache is loaded from an empty database, so the catalogue's defaults do not count as
    // stored values.
    loadSettingsCache();
    // An unsaved setting reads as false or as an empty string, not as its catalogue default.
    QVERIFY(!getBoolSetting("enable_quick_product"));
    QCOMPARE(getSettingSync("currency"), QString());
  }
};

POS_TEST(DefaultConfigsTest)
#include "default_configs_test.moc"
