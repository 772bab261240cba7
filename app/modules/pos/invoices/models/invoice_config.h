#pragma once

#include <QString>

// The seller's data that printed documents show, read from the settings cache at the
// moment of printing and never stored. Fields a document does not need stay empty.
struct InvoiceConfig {
  bool showDiscountColumn = false;
  QString currency;
  QString companyName;
  QString companyAddress;
  QString companyPhone;
  QString companyTaxCode;
  QString companyLogo;  // key of the logo among the application's assets
  QString companyBankNumber;
  QString companyBankName;

  // The five fields of the sales ledger (currency, name, address, phone, tax code) from
  // the cache as it is now; absent settings read as "".
  static InvoiceConfig ledgerFromSettings();
  // All nine fields, for a receipt.
  static InvoiceConfig receiptFromSettings();
};
