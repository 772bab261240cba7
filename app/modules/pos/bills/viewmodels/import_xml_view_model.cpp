#include "modules/pos/bills/viewmodels/import_xml_view_model.h"
#include "config/async.h"

#include <QDebug>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <cmath>
#include <exception>
#include <vector>
#include <stdexcept>

#include "config/database_writer.h"
#include "config/format_helpers.h"
#include "config/record_values.h"
#include "config/settings_cache.h"
#include "config/sql.h"
#include "modules/pos/bills/models/bill_model.h"
#include "modules/pos/bills/services/invoice_document.h"
#include "modules/pos/bills/services/invoice_numbers.h"
#include "modules/pos/products/services/save_product_into_import_file.h"

namespace {

// The text of an element as written (every text below it, untrimmed); null when absent.
Json textOf(const QDomElement& element) {
  if (element.isNull()) return nullptr;
  return element.text().toStdString();
}
Json childText(const QDomElement& parent, const char* name) {
  return textOf(parent.firstChildElement(QLatin1String(name)));
}
// The map of `keys` (map key, child element name) from the first child of each name, in
// one pass over the children: a goods line of a large invoice is read once, not per key.
Json childrenOf(const QDomElement& parent, std::initializer_list<std::pair<const char*, const char*>> keys) {
  std::vector<QDomElement> found(keys.size());
  std::size_t missing = keys.size();
  for (QDomElement child = parent.firstChildElement(); !child.isNull() && missing > 0;
       child = child.nextSiblingElement()) {
    const QString tag = child.tagName();
    std::size_t i = 0;
    for (const auto& key : keys) {
      if (found[i].isNull() && tag == QLatin1String(key.second)) {
        found[i] = child;
        --missing;
        break;
      }
      ++i;
    }
  }
  Json map = Json::object();
  std::size_t i = 0;
  for (const auto& key : keys) map[key.first] = textOf(found[i++]);
  return map;
}
double numberOf(const QDomElement& element, bool dropPercent = false) {
  if (element.isNull()) return 0;
  QString text = element.text();
  if (dropPercent) text.remove(QLatin1Char('%'));
  return InvoiceNumbers::amount(text);
}

// A party's phone: the format writes it as SDThoai; DDT is still read for a file whose
// SDThoai is missing or blank. With neither, SDThoai as written (blank, or null).
Json phoneOf(const QDomElement& party) {
  const QDomElement phone = party.firstChildElement(QStringLiteral("SDThoai"));
  if (!phone.isNull() && !phone.text().trimmed().isEmpty()) return textOf(phone);
  const QDomElement older = party.firstChildElement(QStringLiteral("DDT"));
  return textOf(older.isNull() ? phone : older);
}

QString positionOf(qint64 line, qint64 column, const QString& why) {
  return QStringLiteral("Dòng %1, cột %2: %3").arg(line).arg(column).arg(why);
}

// A JSON value as the number it holds (a number, or a text read leniently); one that is
// not finite is no readable number and counts as 0.
double amountOf(const Json& map, const char* key) {
  if (!map.contains(key)) return 0;
  const Json& value = map[key];
  if (value.is_number()) {
    const double amount = value.get<double>();
    return std::isfinite(amount) ? amount : 0;
  }
  return value.is_string() ? InvoiceNumbers::amount(QString::fromStdString(value.get<std::string>())) : 0;
}
RecordValue::OptText optText(const Json& map, const char* key) {
  if (!map.contains(key) || map[key].is_null()) return std::nullopt;
  const Json& value = map[key];
  return value.is_string() ? QString::fromStdString(value.get<std::string>()) : JsonUtil::dump(value);
}

// A text of the map that says something: null, blank and non-text values are none.
std::optional<QString> filledText(const Json& map, const char* key) {
  if (!map.is_object() || !map.contains(key) || !map[key].is_string()) return std::nullopt;
  const QString text = QString::fromStdString(map[key].get<std::string>());
  if (text.trimmed().isEmpty()) return std::nullopt;
  return text;
}
// How a message names an invoice line: its place in the list and its name.
QString lineLabel(int line, const QString& name) {
  return QStringLiteral("Dòng hàng %1 (%2)").arg(line).arg(name.isEmpty() ? QStringLiteral("không tên") : name);
}

}  // namespace

ImportXmlViewModel::ImportXmlViewModel(QObject* parent)
    : ViewModel(parent), companyTaxCode(getSettingSync(QStringLiteral("company_tax_code"))) {}

QString ImportXmlViewModel::busyMessage() { return QStringLiteral("Đang nhập hóa đơn, vui lòng chờ"); }

NotifyFuture ImportXmlViewModel::selectFile(const FilePicker& pick) {
  if (isLoading()) return readyNotify(NotifyBack::fail(busyMessage()));
  safeNotify();
  const std::optional<QString> path = pick ? pick() : std::nullopt;
  if (!path || path->isEmpty()) {
    safeNotify();
    return readyNotify(NotifyBack::fail(path ? QStringLiteral("no_file_selected") : QStringLiteral("not_support")));
  }
  // A large or hostile file takes its time in the parser: the window goes on meanwhile.
  auto busy = std::make_shared<BusyGuard>(this);
  return Async::runInPool([file = *path] { return viewXml(file); }).then(this, [busy](const NotifyBack& result) {
    return result;
  });
}

NotifyFuture ImportXmlViewModel::saveBill(const QString& taxCode, const XmlInvoice& invoice) {
  if (isLoading()) return readyNotify(NotifyBack::fail(busyMessage()));
  auto busy = std::make_shared<BusyGuard>(this);
  return DatabaseWriter::run([taxCode, invoice] { return storeBill(taxCode, invoice.map()); })
      .then(this, [busy](const NotifyBack& result) { return result; });
}

NotifyBack ImportXmlViewModel::viewXml(const QString& path) {
  QByteArray bytes;
  const NotifyBack read = readFile(path, bytes);
  if (!read.status) return read;
  return parseXml(bytes);
}

NotifyBack ImportXmlViewModel::readFile(const QString& path, QByteArray& bytes) {
  const QString unreadable = QStringLiteral("Không đọc được tệp hóa đơn XML");
  QFile file(path);
  if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
    return NotifyBack::fail(unreadable, file.errorString());
  if (file.size() > kMaxFileBytes)
    return NotifyBack::fail(QStringLiteral("Tệp hóa đơn XML quá lớn"),
                            QStringLiteral("%1 MB là giới hạn").arg(kMaxFileBytes / (1024 * 1024)));
  // One byte past the cap tells a file that grew meanwhile from one that fits.
  bytes = file.read(kMaxFileBytes + 1);
  if (file.error() != QFileDevice::NoError) return NotifyBack::fail(unreadable, file.errorString());
  if (bytes.size() > kMaxFileBytes)
    return NotifyBack::fail(QStringLiteral("Tệp hóa đơn XML quá lớn"),
                            QStringLiteral("%1 MB là giới hạn").arg(kMaxFileBytes / (1024 * 1024)));
  return NotifyBack::ok(QStringLiteral("OK"));
}

NotifyBack ImportXmlViewModel::parseXml(const QByteArray& bytes) {
  QDomDocument doc;
  const NotifyBack loaded = loadDocument(bytes, doc);
  if (!loaded.status) return loaded;
  return parseDocument(doc);
}

NotifyBack ImportXmlViewModel::loadDocument(const QByteArray& bytes, QDomDocument& doc) {
  const QString invalid = QStringLiteral("Tệp hóa đơn XML không hợp lệ");
  QStringDecoder decoder(QStringDecoder::Utf8);
  const QString text = decoder.decode(bytes);
  if (decoder.hasError()) return NotifyBack::fail(invalid, QStringLiteral("Tệp không phải văn bản UTF-8"));

  // The whole document is scanned as a stream before the tree is built, which costs
  // time that grows with the square of the nesting: an e-invoice nests fewer than ten
  // levels and carries no long texts, so a deep tree or a huge value is refused here.
  // An e-invoice needs no DTD either; one is refused before anything of it (entities)
  // is read.
  {
    QXmlStreamReader scan(text);
    int depth = 0;
    qsizetype textLength = 0;  // of the text run being read (it may come in pieces)
    const auto refuse = [&](const QString& why) {
      return NotifyBack::fail(invalid, positionOf(scan.lineNumber(), scan.columnNumber(), why));
    };
    while (!scan.atEnd()) {
      switch (scan.readNext()) {
        case QXmlStreamReader::DTD:
          return refuse(QStringLiteral("tệp chứa khai báo DTD"));
        case QXmlStreamReader::StartElement:
          if (++depth > kMaxDepth)
            return refuse(QStringLiteral("các thẻ lồng nhau quá %1 cấp").arg(kMaxDepth));
          for (const QXmlStreamAttribute& attribute : scan.attributes())
            if (attribute.value().size() > kMaxTextChars)
              return refuse(QStringLiteral("một giá trị dài quá %1 MB").arg(kMaxTextChars / (1024 * 1024)));
          textLength = 0;
          break;
        case QXmlStreamReader::EndElement:
          --depth;
          textLength = 0;
          break;
        case QXmlStreamReader::Characters:
          textLength += scan.text().size();
          if (textLength > kMaxTextChars)
            return refuse(QStringLiteral("một giá trị dài quá %1 MB").arg(kMaxTextChars / (1024 * 1024)));
          break;
        default:
          break;
      }
    }
    if (scan.hasError()) return refuse(scan.errorString());
  }

  QString error;
  int line = 0;
  int column = 0;
  if (!doc.setContent(text, &error, &line, &column)) return NotifyBack::fail(invalid, positionOf(line, column, error));
  return NotifyBack::ok(QStringLiteral("OK"));
}

NotifyBack ImportXmlViewModel::parseDocument(const QDomDocument& doc) {
  // The invoice's own header: inside the portal's message envelope the first TTChung is
  // the message's, which carries no series, number or date.
  const InvoiceDocument::Parts parts = InvoiceDocument::partsOf(doc);
  const QDomElement& ttChung = parts.header;
  const QDomElement& ndhDon = parts.content;
  if (ttChung.isNull() || ndhDon.isNull())
    return NotifyBack::fail(QStringLiteral("Tệp XML không phải hóa đơn điện tử"),
                            QStringLiteral("Thiếu %1").arg(ttChung.isNull() ? QStringLiteral("TTChung")
                                                                            : QStringLiteral("NDHDon")));

  Json map = parseTTChung(ttChung);
  map["maCqThue"] = textOf(InvoiceDocument::firstInDocument(doc, "MCCQT"));
  if (!ndhDon.firstChildElement(QStringLiteral("NBan")).isNull()) map["seller"] = parseNguoiBan(ndhDon);
  if (!ndhDon.firstChildElement(QStringLiteral("NMua")).isNull()) map["buyer"] = parseNguoiMua(ndhDon);
  map["items"] = parseDanhSachSanPham(ndhDon);
  const Json totals = parseThanhToan(ndhDon);
  for (auto it = totals.begin(); it != totals.end(); ++it) map[it.key()] = it.value();
  return NotifyBack::ok(QStringLiteral("OK"), QVariant::fromValue(XmlInvoice{std::make_shared<const Json>(std::move(map))}));
}

Json ImportXmlViewModel::parseTTChung(const QDomElement& ttChung) {
  Json map = childrenOf(ttChung, {{"PBan", "PBan"},
                                  {"invoiceType", "THDon"},
                                  {"invoiceNo", "KHMSHDon"},
                                  {"invoiceCode", "KHHDon"},
                                  {"invoiceNumber", "SHDon"},
                                  {"date", "NLap"},
                                  {"DVTTe", "DVTTe"},
                                  {"TGia", "TGia"},
                                  {"paymentMethod", "HTTToan"},
                                  {"MSTTCGP", "MSTTCGP"}});
  map["finalTotal"] = getTTinValue(ttChung);
  return map;
}

Json ImportXmlViewModel::getTTinValue(const QDomElement& ttChung) {
  const QDomElement ttKhac = ttChung.firstChildElement(QStringLiteral("TTKhac"));
  for (QDomElement ttIn = ttKhac.firstChildElement(QStringLiteral("TTin")); !ttIn.isNull();
       ttIn = ttIn.nextSiblingElement(QStringLiteral("TTin"))) {
    const QDomElement field = ttIn.firstChildElement(QStringLiteral("TTruong"));
    if (!field.isNull() && field.text() == QLatin1String("StockTotalAmount")) return childText(ttIn, "DLieu");
  }
  return nullptr;
}

Json ImportXmlViewModel::parseNguoiBan(const QDomElement& ndhDon) {
  const QDomElement seller = ndhDon.firstChildElement(QStringLiteral("NBan"));
  if (seller.isNull()) return Json::object();
  Json map = childrenOf(seller, {{"name", "Ten"},
                                 {"taxcode", "MST"},
                                 {"address", "DChi"},
                                 {"email", "DCTDTu"},
                                 {"phone", "SDThoai"},
                                 {"bank_account", "STKNHang"},
                                 {"bank_name", "TNHang"}});
  map["phone"] = phoneOf(seller);
  return map;
}

Json ImportXmlViewModel::parseNguoiMua(const QDomElement& ndhDon) {
  const QDomElement buyer = ndhDon.firstChildElement(QStringLiteral("NMua"));
  if (buyer.isNull()) return Json::object();
  Json map = childrenOf(buyer, {{"name", "Ten"},
                                {"taxcode", "MST"},
                                {"address", "DChi"},
                                {"email", "DCTDTu"},
                                {"phone", "SDThoai"},
                                {"code", "MKHang"},
                                {"bank_account", "STKNHang"},
                                {"bank_name", "TNHang"}});
  map["phone"] = phoneOf(buyer);
  return map;
}

Json ImportXmlViewModel::parseDanhSachSanPham(const QDomElement& ndhDon) {
  Json items = Json::array();
  const QDomElement list = ndhDon.firstChildElement(QStringLiteral("DSHHDVu"));
  for (QDomElement item = list.firstChildElement(QStringLiteral("HHDVu")); !item.isNull();
       item = item.nextSiblingElement(QStringLiteral("HHDVu"))) {
    // "vatAmount" holds the line's tax rate as written (TSuat), not an amount; "nature"
    // the line's TChat as written (goods, promotion, trade discount or note).
    items.push_back(childrenOf(item, {{"stt", "STT"},
                                      {"name", "THHDVu"},
                                      {"sku", "MHHDVu"},
                                      {"unitName", "DVTinh"},
                                      {"quantity", "SLuong"},
                                      {"price", "DGia"},
                                      {"discount_rate", "TLCKhau"},
                                      {"discount_amount", "STCKhau"},
                                      {"amount", "ThTien"},
                                      {"vatAmount", "TSuat"},
                                      {"nature", "TChat"}}));
  }
  return items;
}

Json ImportXmlViewModel::parseThanhToan(const QDomElement& ndhDon) {
  const QDomElement toan = ndhDon.firstChildElement(QStringLiteral("TToan"));
  if (toan.isNull()) return Json::object();
  // Only the first rate of the summary is read: an invoice with several rates takes it.
  const QDomElement rate = toan.firstChildElement(QStringLiteral("THTTLTSuat"))
                               .firstChildElement(QStringLiteral("LTSuat"))
                               .firstChildElement(QStringLiteral("TSuat"));
  Json map = Json::object();
  map["vatPercent"] = numberOf(rate, true);
  map["total"] = numberOf(toan.firstChildElement(QStringLiteral("TgTCThue")));
  map["vatAmount"] = numberOf(toan.firstChildElement(QStringLiteral("TgTThue")));
  map["discount_amount"] = numberOf(toan.firstChildElement(QStringLiteral("TTCKTMai")));
  map["finalTotal"] = numberOf(toan.firstChildElement(QStringLiteral("TgTTTBSo")));
  return map;
}

NotifyBack ImportXmlViewModel::storeBill(const QString& taxCode, const Json& invoice) {
  if (!invoice.is_object() || invoice.empty()) return NotifyBack::fail(QStringLiteral("error"));
  try {
    const auto part = [&](const char* key) -> const Json& {
      if (!invoice.contains(key) || !invoice[key].is_object())
        throw std::invalid_argument(std::string("Hóa đơn thiếu phần ") + (std::string(key) == "seller" ? "người bán" : "người mua"));
      return invoice[key];
    };
    const Json& seller = part("seller");
    const Json& buyer = part("buyer");
    const RecordValue::OptText invoiceCode = optText(invoice, "invoiceCode");
    const RecordValue::OptText date = optText(invoice, "date");
    if (!invoiceCode) throw std::invalid_argument("Hóa đơn thiếu ký hiệu (KHHDon)");
    if (!date) throw std::invalid_argument("Hóa đơn thiếu ngày lập (NLap)");

    // The seller's tax code decides, as written: equal to the shop's, the shop sold.
    const RecordValue::OptText sellerTaxCode = optText(seller, "taxcode");
    const bool sale = sellerTaxCode && *sellerTaxCode == taxCode;
    const QString direction = sale ? QStringLiteral("out") : QStringLiteral("in");
    const RecordValue::OptText name = optText(sale ? buyer : seller, "name");

    const double total = amountOf(invoice, "total");
    // The invoice and its goods are one unit: a half-stored invoice would block its own
    // re-import through the duplicate check. The check reads inside the unit's write
    // lock, so the same invoice imported at once elsewhere (another window, the tax
    // helper's folder import) is either seen here or waits for this one.
    SqlTransaction transaction;
    const InvoiceIdentity identity{.type = direction,
                                   .maCqThue = optText(invoice, "maCqThue").value_or(QString()),
                                   .series = *invoiceCode,
                                   .number = optText(invoice, "invoiceNumber").value_or(QString()),
                                   .total = total,
                                   .date = *date};
    if (const auto stored = BillModel::findSameInvoice(identity)) {
      qDebug().noquote() << "⚠️ Hóa đơn đã tồn tại: " + stored->name.value_or(QString());
      return NotifyBack::fail(QStringLiteral("Hóa đơn đã tồn tại"));
    }

    const Json items = invoice.contains("items") && invoice["items"].is_array() ? invoice["items"] : Json::array();
    // Every line stays in the stored items, but only the lines that move goods (goods and
    // promotions) reach the product step: a trade discount or a note has no goods to
    // stock. Each goods line is checked here, before anything is stored:
    // - a code and a name: without a code the product step would merge every such line
    //   into the one product whose SKU is empty;
    // - its quantity goes into the stock: a fraction is cut to its whole part, as the
    //   product step does, and a number that is not finite or does not fit refuses the
    //   invoice;
    // - a price that is not finite is no readable number (0), as an amount of the invoice is.
    struct GoodsLine {
      int line;
      Json item;
    };
    std::vector<GoodsLine> goods;
    int line = 0;
    for (const Json& item : items) {
      ++line;
      const InvoiceDocument::LineNature nature =
          InvoiceDocument::natureOfText(optText(item, "nature").value_or(QString()));
      if (!InvoiceDocument::carriesGoods(nature)) continue;
      const std::optional<QString> sku = filledText(item, "sku");
      const std::optional<QString> itemName = filledText(item, "name");
      const QString label = lineLabel(line, itemName.value_or(sku.value_or(QString())));
      if (!sku) return NotifyBack::fail(label + QStringLiteral(" không có mã hàng, nên hóa đơn chưa được nhập."));
      if (!itemName) return NotifyBack::fail(label + QStringLiteral(" không có tên hàng, nên hóa đơn chưa được nhập."));
      Json good = item;
      if (const RecordValue::OptText quantity = optText(item, "quantity")) {
        const std::optional<int> whole = InvoiceNumbers::quantity(*quantity, InvoiceNumbers::Fraction::WholePart);
        if (!whole) return NotifyBack::fail(InvoiceNumbers::badQuantityMessage(line, *itemName, *quantity));
        good["quantity"] = *whole;
      }
      if (item.contains("price") && item["price"].is_string())
        good["price"] = InvoiceNumbers::amount(QString::fromStdString(item["price"].get<std::string>()));
      good["gift"] = InvoiceDocument::isGift(nature, amountOf(item, "amount"));
      goods.push_back({line, std::move(good)});
    }
    BillModel bill;
    bill.name = name;
    bill.itemProducts = JsonUtil::dump(items);
    bill.paymentMethod = optText(invoice, "paymentMethod");
    bill.status = QStringLiteral("completed");
    bill.vatPercent = amountOf(invoice, "vatPercent");
    bill.vatAmount = amountOf(invoice, "vatAmount");
    bill.total = total;
    bill.finalTotal = amountOf(invoice, "finalTotal");
    bill.invoiceCreated = date;
    bill.invoiceLoai = optText(invoice, "invoiceType");
    bill.invoiceNo = optText(invoice, "invoiceNo");
    bill.invoiceCode = invoiceCode;
    bill.invoiceNumber = optText(invoice, "invoiceNumber");
    bill.maCqThue = optText(invoice, "maCqThue");
    bill.type = direction;
    bill.date = date;
    bill.seller = JsonUtil::dump(seller);
    bill.buyer = JsonUtil::dump(buyer);
    // The list orders by created_at: the invoice takes its place by its date of issue.
    bill.createdAt = date;

    const QVariant vatPercent = invoice.contains("vatPercent") ? JsonUtil::toVariant(invoice["vatPercent"]) : QVariant();
    BillModel::save(bill);
    for (const GoodsLine& good : goods) {
      try {
        saveProductIntoImportFile({JsonUtil::toVariant(good.item)}, vatPercent, direction);
      } catch (const std::exception& e) {
        throw std::runtime_error(
            (lineLabel(good.line, optText(good.item, "name").value_or(QString())) + QStringLiteral(": ") +
             QString::fromUtf8(e.what()))
                .toStdString());
      }
    }
    transaction.commit();
    return NotifyBack::ok(QStringLiteral("OK"), QVariant::fromValue(bill));
  } catch (const std::exception& e) {
    const QString error = QString::fromUtf8(e.what());
    qWarning().noquote() << "SAVE ERROR: " + error;
    return NotifyBack::fail(error);
  }
}
