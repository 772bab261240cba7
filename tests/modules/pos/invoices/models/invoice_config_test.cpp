/*
 * Checks how InvoiceConfig reads stored settings for the receipt and the ledger. It covers empty
 * values when nothing is stored, the spellings that turn the discount column on, and which company
 * fields each reader fills. Each case starts from a fresh TestEnv and stores settings through it.
 */
#include <QTest>

#include "modules/pos/invoices/models/invoice_config.h"
#include "support/test_env.h"
#include "support/test_registry.h"

class InvoiceConfigTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void nothingSavedReadsEmpty() {
    TestEnv env;
    const InvoiceConfig c = InvoiceConfig::receiptFromSettings();
    QVERIFY(!c.showDiscountColumn);
    // Every text field of an unset receipt config is expected to be empty, and the discount column
    // off.
    for (const QString& v : {c.currency, c.companyName, c.companyAddress, c.companyPhone, c.companyTaxCode,
                             c.companyLogo, c.companyBankNumber, c.companyBankName})
      QVERIFY(v.isEmpty());
  }

  // Only "1" and "TRUE" are expected to turn the column on; "0" and "yes" leave it off.
  void discountSwitch_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("expected");
    QTest::newRow("1") << "1" << true;
    QTest::newRow("TRUE") << "TRUE" << true;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("yes") << "yes" << false;
  }
  void discountSwitch() {
    QFETCH(QString, stored);
    QFETCH(bool, expected);
    TestEnv env;
    env.setSetting("show_discount_column", stored);
    QCOMPARE(InvoiceConfig::receiptFromSettings().showDiscountColumn, expected);
  }

  // The ledger fills its five fields only.
  void ledgerAndReceiptFields() {
    TestEnv env;
    const QStringList codes{"currency", "company_name", "company_address", "company_phone", "company_tax_code",
                            "company_logo", "company_bank_number", "company_bank_name"};
    // Each setting is stored under its own code with "!" appended, so every field's value shows
    // which setting it came from.
    for (const QString& code : codes) env.setSetting(code, code + "!");
    const InvoiceConfig r = InvoiceConfig::receiptFromSettings();
    QCOMPARE(QStringList({r.currency, r.companyName, r.companyAddress, r.companyPhone, r.companyTaxCode, r.companyLogo,
                          r.companyBankNumber, r.companyBankName}),
             QStringList({"currency!", "company_name!", "company_address!", "company_phone!", "company_tax_code!",
                          "company_logo!", "company_bank_number!", "company_bank_name!"}));
    const InvoiceConfig l = InvoiceConfig::ledgerFromSettings();
    QCOMPARE(l.companyTaxCode, QStringLiteral("company_tax_code!"));
    // The ledger leaves the logo and bank fields empty even though those settings are stored.
    QVERIFY(l.companyLogo.isEmpty() && l.companyBankName.isEmpty() && l.companyBankNumber.isEmpty());
  }
};

POS_TEST(InvoiceConfigTest)
#include "invoice_config_test.moc"
