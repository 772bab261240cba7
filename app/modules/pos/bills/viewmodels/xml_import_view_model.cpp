#include "modules/pos/bills/viewmodels/xml_import_view_model.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <exception>
#include <set>
#include <stdexcept>

#include "config/database_helper.h"
#include "config/format_helpers.h"
#include "config/json.h"
#include "config/settings_cache.h"
#include "config/sql.h"
#include "modules/pos/bills/models/bill_model.h"
#include "modules/pos/bills/services/invoice_document.h"
#include "modules/pos/bills/services/invoice_numbers.h"
#include "modules/pos/bills/viewmodels/import_xml_view_model.h"
#include "modules/pos/carts/models/cart_item_model.h"
#include "modules/pos/carts/models/cart_model.h"
#include "modules/pos/categories/models/unit_model.h"
#include "modules/pos/guest/models/guest_model.h"
#include "modules/pos/products/models/product_model.h"
#include "modules/pos/products/services/imported_goods.h"
#include "modules/pos/stocks/models/inventory_movement_model.h"

namespace {

NotifyBack ended(bool status, const QString& message, XmlImportViewModel::Outcome outcome,
                 const QString& detail = {}) {
  NotifyBack result{status, message, static_cast<int>(outcome), detail};
  return result;
}

// An error inside one invoice: the invoice is rolled back and the list goes on.
struct InvoiceError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Party {
  QString name, taxCode, address, phone, email, bankNumber, bankName;
};

Party partyOf(const QDomElement& ndhDon, const char* tag) {
  const QDomElement e = ndhDon.firstChildElement(QLatin1String(tag));
  if (e.isNull()) throw InvoiceError(std::string("Hóa đơn thiếu ") + tag);
  const auto v = [&](const char* n) { return XmlImportViewModel::getXmlValue(e, QLatin1String(n)); };
  return {v("Ten"), v("MST"), v("DChi"), v("SDThoai"), v("DCTDTu"), v("STKNHang"), v("TNHang")};
}

// The invoice's VAT: the tax of each rate as the invoice states it (TThue of its LTSuat
// rows), added up, so that an invoice of several rates is right and an adjusting
// invoice keeps its sign. Without stated taxes, the total at the first rate.
double vatOf(const QDomElement& rates, double total, double firstRate) {
  bool stated = false;
  double sum = 0;
  for (QDomElement lt = rates.firstChildElement(QStringLiteral("LTSuat")); !lt.isNull();
       lt = lt.nextSiblingElement(QStringLiteral("LTSuat"))) {
    const QDomElement tax = lt.firstChildElement(QStringLiteral("TThue"));
    if (tax.isNull()) continue;
    stated = true;
    sum += InvoiceNumbers::amount(tax.text());
  }
  return stated ? sum : total * firstRate / 100;
}

// The money a trade-discount line takes off: its amount (ThTien), else its price times
// its quantity. Providers write it with or without a minus sign.
double discountAmount(const QDomElement& item) {
  const QDomElement amount = item.firstChildElement(QStringLiteral("ThTien"));
  if (!amount.isNull()) return InvoiceNumbers::amount(amount.text());
  const double price = InvoiceNumbers::amount(XmlImportViewModel::getXmlValue(item, QStringLiteral("DGia")));
  const double quantity = InvoiceNumbers::amount(XmlImportViewModel::getXmlValue(item, QStringLiteral("SLuong")));
  return price * (quantity == 0 ? 1 : quantity);
}

}  // namespace

XmlImportViewModel::XmlImportViewModel(QObject* parent)
    : XmlImportViewModel(getSettingSync(QStringLiteral("company_tax_code")), parent) {}

XmlImportViewModel::XmlImportViewModel(const QString& taxCode, QObject* parent)
    : ViewModel(parent), companyTaxCode(taxCode) {}

XmlImportViewModel::Outcome XmlImportViewModel::outcomeOf(const NotifyBack& result) {
  return static_cast<Outcome>(result.data.toInt());
}

QString XmlImportViewModel::getXmlValue(const QDomElement& element, const QString& name) {
  const QDomElement child = element.firstChildElement(name);
  return child.isNull() ? QString(QLatin1String("")) : child.text();
}

NotifyBack XmlImportViewModel::printDownloadedJson(const QString& appDir, const Report& report,
                                                   const Progress& progress) {
  if (appDir.isEmpty()) return NotifyBack::fail(QStringLiteral("❌ Không tìm thấy đường dẫn chứa Dữ liệu cần lấy"));
  const QString listPath = QDir(appDir).filePath(QStringLiteral("danh-sach-tai-ve.json"));
  QFile file(listPath);
  if (!QFileInfo(listPath).isFile() || !file.open(QIODevice::ReadOnly))
    return NotifyBack::fail(QStringLiteral("❌ Không tìm thấy file JSON ") + listPath);
  const Json list = JsonUtil::parse(file.readAll());
  if (!list.is_array())
    return NotifyBack::fail(QStringLiteral("❌ Danh sách hóa đơn tải về không đúng định dạng"), listPath);

  const auto names = [](const Json& entry) { return entry.is_object() && entry.contains("path") && entry["path"].is_string(); };
  const int total = int(std::count_if(list.begin(), list.end(), names));
  if (progress) progress(0, total);
  int named = 0, stored = 0, present = 0, refused = 0, failed = 0;
  for (const Json& entry : list) {
    if (!names(entry)) continue;
    ++named;
    const QString folder = JsonUtil::text(entry, "path");
    const NotifyBack one = readInvoiceXml(QDir(folder).filePath(QStringLiteral("invoice.xml")));
    switch (outcomeOf(one)) {
      case Outcome::Stored: ++stored; break;
      case Outcome::Present: ++present; break;
      case Outcome::Refused: ++refused; break;
      case Outcome::Failed:
        ++failed;
        if (report) report(NotifyBack::fail(one.message, folder));
        break;
    }
    if (progress) progress(named, total);
    // On a worker, one invoice is one transaction: a sale saved meanwhile goes in between.
    DatabaseHelper::letWaitingWriterIn();
  }
  const QString counts = QStringLiteral("Đã lưu %1, đã có %2, bị từ chối %3, lỗi %4")
                             .arg(stored).arg(present).arg(refused).arg(failed);
  const QVariantMap data{{QStringLiteral("stored"), stored}, {QStringLiteral("present"), present},
                         {QStringLiteral("refused"), refused}, {QStringLiteral("failed"), failed}};
  if (named > 0 && stored == 0 && present < named)
    return NotifyBack::fail(QStringLiteral("Không lưu được hóa đơn nào"), counts, data);
  return NotifyBack{true, QStringLiteral("success"), data, counts};
}

NotifyBack XmlImportViewModel::readInvoiceXml(const QString& path) {
  if (!QFileInfo(path).isFile())
    return ended(false, QStringLiteral("❌ Không tìm thấy XML: ") + path, Outcome::Refused);
  QByteArray bytes;
  QDomDocument doc;
  NotifyBack read = ImportXmlViewModel::readFile(path, bytes);
  if (read.status) read = ImportXmlViewModel::loadDocument(bytes, doc);
  if (!read.status) return ended(false, read.message + QStringLiteral(": ") + read.catchError, Outcome::Failed, path);

  try {
    const InvoiceDocument::Parts parts = InvoiceDocument::partsOf(doc);
    const QDomElement& ttChung = parts.header;
    const QDomElement& ndhDon = parts.content;
    if (ttChung.isNull()) throw InvoiceError("Hóa đơn thiếu TTChung");
    if (getXmlValue(ttChung, QStringLiteral("PBan")) != QLatin1String("2.1.0"))
      return ended(false, QStringLiteral("Phiên bản XML khác phiên bản hiện tại."), Outcome::Refused);
    const QString number = getXmlValue(ttChung, QStringLiteral("SHDon"));
    const QString series = getXmlValue(ttChung, QStringLiteral("KHHDon"));
    const QString date = getXmlValue(ttChung, QStringLiteral("NLap"));
    const QString paymentMethod = getXmlValue(ttChung, QStringLiteral("HTTToan"));
    if (ndhDon.isNull()) throw InvoiceError("Hóa đơn thiếu NDHDon");
    const Party seller = partyOf(ndhDon, "NBan");
    const Party buyer = partyOf(ndhDon, "NMua");

    QString direction;
    const Party* customer = nullptr;
    if (companyTaxCode == seller.taxCode) {
      direction = QStringLiteral("out");
      customer = &buyer;
    } else if (companyTaxCode == buyer.taxCode) {
      direction = QStringLiteral("in");
      customer = &seller;
    } else {
      return ended(false,
                   QStringLiteral("Mã số thuế chưa được cấu hình đúng, hoặc dữ liệu khách mua hay bán không có mã số thuế"),
                   Outcome::Refused);
    }

    // One invoice is one unit. A refusal below commits what the steps before it stored,
    // as a re-run finds it again; an error leaves nothing of the invoice behind, so the
    // duplicate check cannot block its next import.
    SqlTransaction transaction;
    const auto refuse = [&](const QString& message, Outcome outcome = Outcome::Refused) {
      transaction.commit();
      return ended(false, message, outcome);
    };
    const QDomElement tToan = InvoiceDocument::firstInDocument(doc, "TToan");
    const QDomElement mccqt = InvoiceDocument::firstInDocument(doc, "MCCQT");
    const QString taxAuthorityCode = mccqt.isNull() ? QString(QLatin1String("")) : mccqt.text();
    const QDomElement rates = tToan.firstChildElement(QStringLiteral("THTTLTSuat"));
    const QDomElement lt = rates.firstChildElement(QStringLiteral("LTSuat"));
    QString rateText = lt.isNull() ? QStringLiteral("0") : getXmlValue(lt, QStringLiteral("TSuat"));
    rateText.remove(QLatin1Char('%'));
    const double rate = InvoiceNumbers::amount(rateText);
    QString totalText = getXmlValue(tToan, QStringLiteral("TgTCThue"));
    totalText.remove(QLatin1Char('%'));
    const double total = InvoiceNumbers::amount(totalText);
    // Each number read is finite; what is worked out of them must be too.
    const double vatAmount = RecordValue::finiteReal(vatOf(rates, total, rate), "Tiền thuế");
    const double finalTotal = RecordValue::finiteReal(total + vatAmount, "Tổng tiền sau thuế");

    // Before anything of it is stored: an invoice the register holds (one the shop issued
    // from a sale, or this one fetched before) gets no second customer, sale or line.
    if (!tToan.isNull() && BillModel::findSameInvoice({.type = direction,
                                                       .maCqThue = taxAuthorityCode,
                                                       .series = series,
                                                       .number = number,
                                                       .total = total,
                                                       .date = date}))
      return refuse(QStringLiteral("Hóa đơn đã tồn tại"), Outcome::Present);

    const qint64 guestId = saveGuest(customer->address, customer->bankName, customer->bankNumber, customer->email,
                                     customer->name, customer->phone, customer->taxCode);
    if (guestId <= 0) return refuse(QStringLiteral("Không thể lưu được mã khách hàng: guestId"));
    if (tToan.isNull()) return refuse(QStringLiteral("Danh sách sản phẩm trống."));

    // A sale of its own for every invoice: matching by total, type and name would put
    // two invoices of one supplier with equal totals into one sale.
    CartModel cart(customer->name, guestId, 0, QStringLiteral("completed"), 1, finalTotal, total, 0, vatAmount, rate,
                   direction, date);
    CartModel::save(cart);
    const qint64 cartId = cart.id.value_or(0);

    BillModel bill;
    bill.guestId = guestId;
    bill.cartId = cartId;
    bill.name = customer->name;
    bill.paymentMethod = paymentMethod;
    bill.status = QStringLiteral("completed");
    bill.vatPercent = rate;
    bill.vatAmount = vatAmount;
    bill.total = total;
    bill.finalTotal = finalTotal;
    bill.invoiceNo = number;
    // The number also where every import keeps it, so that it tells this invoice from
    // another of the same series, day and amount.
    bill.invoiceNumber = number;
    bill.invoiceCode = series;
    bill.maCqThue = taxAuthorityCode;
    bill.type = direction;
    bill.date = date;
    const QDomElement qr = InvoiceDocument::firstInDocument(doc, "DLQRCode");
    bill.qrcodeContent = qr.isNull() ? QString(QLatin1String("")) : qr.text();
    bill.createdAt = date;
    // A new row: matching by series, total, type and creation time would overwrite another
    // invoice of the same day and amount, which the check above has just told apart.
    BillModel::save(bill);

    const QDomElement list = InvoiceDocument::firstInDocument(doc, "DSHHDVu");
    if (list.isNull()) return refuse(QStringLiteral("Danh sách sản phẩm trống. DSHHDVu trống"));
    qint64 sum = 0;
    int index = 0;
    std::set<qint64> placed;
    for (QDomElement item = list.firstChildElement(QStringLiteral("HHDVu")); !item.isNull();
         item = item.nextSiblingElement(QStringLiteral("HHDVu"))) {
      const InvoiceDocument::LineNature nature = InvoiceDocument::natureOf(item);
      const QString sku = getXmlValue(item, QStringLiteral("MHHDVu"));
      const QString name = getXmlValue(item, QStringLiteral("THHDVu"));
      const QString unit = getXmlValue(item, QStringLiteral("DVTinh"));
      const QString quantityText = getXmlValue(item, QStringLiteral("SLuong"));
      const QString priceText = getXmlValue(item, QStringLiteral("DGia"));
      ++index;
      // A note is text on the invoice, no sale line.
      if (nature == InvoiceDocument::LineNature::Note) continue;
      int quantity = 0;  // units of goods, which the sale's quantity counts
      int lineQuantity = 1;
      double price = 0;
      const bool gift = InvoiceDocument::isGift(nature, InvoiceNumbers::amount(getXmlValue(item, QStringLiteral("ThTien"))));
      if (nature == InvoiceDocument::LineNature::Discount) {
        // A trade discount is money off, no goods: one line of a negative amount, so that
        // the sale's lines add up to the invoice's total before tax.
        price = -std::abs(discountAmount(item));
      } else {
        const std::optional<int> readQuantity =
            InvoiceNumbers::quantity(quantityText, InvoiceNumbers::Fraction::WholePart);
        if (!readQuantity)
          throw InvoiceError(InvoiceNumbers::badQuantityMessage(index, name, quantityText).toStdString());
        quantity = lineQuantity = *readQuantity;
        // A gift's line carries what the invoice charges for it, nothing, also where the
        // provider wrote the list price: the lines add up to the invoice's total.
        price = gift ? 0 : InvoiceNumbers::amount(priceText);
        qDebug().noquote() << " Sản phẩm : " + name + " -- " + quantityText + ".";
        qDebug().noquote() << "quantity " + QString::number(quantity);
        saveProduct(name, priceText, quantity, sku, unit, direction, gift);
      }
      CartItemModel line({.cartId = cartId, .name = name, .quantity = lineQuantity, .sku = sku, .unitName = unit,
                          .price = price, .discount = 0});
      RecordValue::finiteReal(line.total, "Thành tiền");
      line.totalCost = 0;
      CartItemModel::saveIntoBackend(line);
      // The same goods at the same price and quantity twice in one invoice are two lines
      // too: the second found the first, so it is added as a line of its own.
      if (!placed.insert(line.id.value_or(0)).second) {
        line.id.reset();
        placed.insert(CartItemModel::save(cartId, false, line));
      }
      sum += quantity;
    }
    CartModel::udpateQuantyti(cartId, sum);
    transaction.commit();
    return ended(true, QStringLiteral("Hoàn tất"), Outcome::Stored);
  } catch (const std::exception& e) {
    const QString error = QString::fromUtf8(e.what());
    qWarning().noquote() << "❌ " + path + ": " + error;
    return ended(false, error, Outcome::Failed, path);
  }
}

qint64 XmlImportViewModel::saveGuest(const QString& address, const QString& bankName, const QString& bankNumber,
                                     const QString& email, const QString& name, const QString& phone,
                                     const QString& taxCode) {
  GuestModel guest(name);
  guest.nameSort = name;
  guest.companyName = name;
  guest.bankNumber = bankNumber;
  guest.bankName = bankName;
  guest.phone = phone;
  guest.email = email;
  guest.address = address;
  guest.taxCode = taxCode;
  return GuestModel::save(guest).id.value_or(0);
}

void XmlImportViewModel::saveProduct(const QString& name, const QString& priceText, int quantity, const QString& sku,
                                     const QString& unitName, const QString& direction, bool gift) {
  ProductModel product(name, sku);
  // The shop's own sale of goods the catalogue has leaves product, variants and unit as
  // they are; it books no stock either.
  if (!ImportedGoods::booksStock(direction) && ImportedGoods::findProduct(product)) return;
  UnitModel unit(unitName, unitName);
  const UnitModel storedUnit = UnitModel::saveIntoBackend(unit);
  qDebug().noquote() << "Unit name save ID " + QString::number(storedUnit.id.value_or(0));
  product.unitId = storedUnit.id;
  product.unitIdBackEnd = storedUnit.idBackend;
  if (ImportedGoods::storeProduct(product, direction) == ImportedGoods::Stored::Kept) return;
  if (!RecordValue::hasId(product.id)) return;
  ProductVariantModel variant;
  if (gift) {
    variant = ImportedGoods::giftVariant(*product.id, QString(QLatin1String("")), InvoiceNumbers::amount(priceText));
  } else {
    variant.priceIn = InvoiceNumbers::amount(priceText);
    variant.price = variant.priceIn;
    variant.productId = *product.id;
    ProductVariantModel::saveIntoBackend(variant);
  }
  if (!RecordValue::hasId(variant.id) || !ImportedGoods::booksStock(direction)) return;
  // Bought goods go onto the variant's stock row, the one the till reads and sells from.
  InventoryMovementModel::insertOrUpdate(
      InventoryMovementModel{.productId = *product.id, .variantId = *variant.id, .quantity = quantity});
}
