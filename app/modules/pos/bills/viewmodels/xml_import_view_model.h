#pragma once

#include <QDomElement>
#include <QString>
#include <functional>

#include "config/notify_back.h"
#include "config/view_model.h"

// The import of what the tax helper downloaded: every invoice that the list file of the
// download folder names becomes a customer, a sale with its lines, an invoice record and
// the units, products, variants and stock rows of its goods. The shop's tax code is read
// once, when the view model is made, and decides the direction of each invoice.
class XmlImportViewModel : public ViewModel {
  Q_OBJECT

 public:
  // How one invoice of a list ended; readInvoiceXml gives it as the result's data.
  enum class Outcome { Stored, Present, Refused, Failed };
  // Hears every invoice that failed: (false, the error, its folder as catchError).
  using Report = std::function<void(const NotifyBack&)>;
  // Hears the count of invoices read so far and of those the list names, before the
  // first and after each one.
  using Progress = std::function<void(int done, int total)>;

  explicit XmlImportViewModel(QObject* parent = nullptr);
  // With the shop's tax code given, for an import on a worker thread (the settings cache
  // belongs to the UI thread).
  explicit XmlImportViewModel(const QString& companyTaxCode, QObject* parent = nullptr);

  QString companyTaxCode;

  // Imports every invoice the list names, one after another. (true, "success") with the
  // counts as catchError and data {stored, present, refused, failed}; when invoices
  // were named and none was stored, and not all were present already, a failure with
  // the same counts. An empty folder, a missing list or a list that is no JSON array
  // gives a failure and imports nothing.
  NotifyBack printDownloadedJson(const QString& appDir, const Report& report = {}, const Progress& progress = {});
  // One invoice, as one unit: a refusal keeps what was stored before it, an error stores
  // nothing of the invoice. An invoice the register holds already
  // (BillModel::findSameInvoice: also the one the shop issued from a sale) is "Hóa đơn đã
  // tồn tại" before anything is stored, its customer included. Success "Hoàn tất".
  // The header is the invoice's own (inside the portal's message envelope too). Goods
  // and promotion lines become products and sale lines; a trade-discount line is a sale
  // line of a negative amount and no goods; a note line is neither. The VAT is the sum
  // of the taxes stated per rate, else the total at the first rate. Goods given free
  // (InvoiceDocument::isGift) are sale lines of the amount stated, 0. The shop's own sales
  // invoice leaves goods the catalogue has as they are.
  NotifyBack readInvoiceXml(const QString& path);

  static Outcome outcomeOf(const NotifyBack& result);
  // The text of the first child of that name, or "".
  static QString getXmlValue(const QDomElement& element, const QString& name);

  // The customer; its local id (0 when none came back).
  static qint64 saveGuest(const QString& address, const QString& bankName, const QString& bankNumber,
                          const QString& email, const QString& name, const QString& phone, const QString& taxCode);
  // The unit, product (ImportedGoods::storeProduct) and variant of one goods line: the
  // product's variant at that purchase price as the shop keeps it, else a new one whose
  // purchase and sale price are the price (a price not above 0 throws). Goods given free
  // (`gift`) go onto the product's first variant, else a new one bought at 0 and sold at
  // the price. On a purchase (`direction` not "out") the quantity goes onto the variant's
  // stock row, which is made only when the variant has none. No stock-history row. The
  // shop's own sale of goods the catalogue has stores nothing here.
  static void saveProduct(const QString& name, const QString& priceText, int quantity, const QString& sku,
                          const QString& unitName, const QString& direction, bool gift = false);
};
