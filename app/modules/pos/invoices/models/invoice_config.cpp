/*
 * Builds the seller data for printed documents from the settings cache. The ledger form reads five
 * text settings, each with "" as the fallback. The receipt form starts from the ledger form and
 * adds the discount-column flag, the logo key and the two bank fields. Every value is read
 * synchronously at the moment of the call.
 */
#include "modules/pos/invoices/models/invoice_config.h"

#include "config/settings_cache.h"

InvoiceConfig InvoiceConfig::ledgerFromSettings() {
  InvoiceConfig config;
  config.currency = getSettingSync(QStringLiteral("currency"), QStringLiteral(""));
  config.companyName = getSettingSync(QStringLiteral("company_name"), QStringLiteral(""));
  config.companyAddress = getSettingSync(QStringLiteral("company_address"), QStringLiteral(""));
  config.companyPhone = getSettingSync(QStringLiteral("company_phone"), QStringLiteral(""));
  config.companyTaxCode = getSettingSync(QStringLiteral("company_tax_code"), QStringLiteral(""));
  return config;
}

InvoiceConfig InvoiceConfig::receiptFromSettings() {
  // Starting from the ledger reading makes both documents share the same five base fields.
  InvoiceConfig config = ledgerFromSettings();
  config.showDiscountColumn = getBoolSetting(QStringLiteral("show_discount_column"));
  config.companyLogo = getSettingSync(QStringLiteral("company_logo"), QStringLiteral(""));
  config.companyBankNumber = getSettingSync(QStringLiteral("company_bank_number"), QStringLiteral(""));
  config.companyBankName = getSettingSync(QStringLiteral("company_bank_name"), QStringLiteral(""));
  return config;
}
