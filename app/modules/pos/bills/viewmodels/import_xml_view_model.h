#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QMetaType>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "config/async.h"
#include "config/json.h"
#include "config/notify_back.h"
#include "config/view_model.h"

// The invoice map of one e-invoice file, with its keys in reading order (the seller,
// buyer and item maps are stored as JSON in that order). A handle: the map of a large
// invoice passes through futures, QVariants and the preview without being copied.
struct XmlInvoice {
  std::shared_ptr<const Json> shared = std::make_shared<const Json>(Json::object());
  const Json& map() const { return *shared; }
};
Q_DECLARE_METATYPE(XmlInvoice)

// The import of one electronic-invoice XML file: pick, read into the invoice map, and
// store it as one invoice with its goods. The shop's tax code is read once, when the view
// model is made, and decides whether a file is a purchase or a sale.
class ImportXmlViewModel : public ViewModel {
  Q_OBJECT

 public:
  // A bigger file is no e-invoice; refusing it keeps a stray pick from filling memory.
  static constexpr qint64 kMaxFileBytes = 20 * 1024 * 1024;
  // An e-invoice nests fewer than ten levels and holds no long text; deeper nesting or a
  // longer value is refused before the document tree is built.
  static constexpr int kMaxDepth = 64;
  static constexpr qsizetype kMaxTextChars = 1024 * 1024;

  // Asks the user for one ".xml" file: the chosen path, an empty text when nothing was
  // chosen, nullopt when no dialog could be opened. The screen passes a file dialog.
  using FilePicker = std::function<std::optional<QString>()>;

  explicit ImportXmlViewModel(QObject* parent = nullptr);

  QString companyTaxCode;

  // "no_file_selected", "not_support", or the result of viewXml for the chosen path, read
  // on a worker while the view model is busy. A second start while one runs is refused
  // with busyMessage().
  NotifyFuture selectFile(const FilePicker& pick);
  // Success "OK" with the XmlInvoice as data. A file that cannot be read, is too big, is
  // not UTF-8, is not well-formed, carries a DTD, nests deeper than kMaxDepth, holds a
  // value longer than kMaxTextChars or lacks TTChung or NDHDon gives a
  // failure with the reason (and the parser's line and column) in catchError.
  static NotifyBack viewXml(const QString& path);
  // The same for text already read (the benchmark and tests).
  static NotifyBack parseXml(const QByteArray& bytes);
  // The guards of every e-invoice read, shared with the portal import: the file read
  // under the size cap, then UTF-8, no DTD and well-formed XML into `doc`.
  static NotifyBack readFile(const QString& path, QByteArray& bytes);
  static NotifyBack loadDocument(const QByteArray& bytes, QDomDocument& doc);

  // storeBill on a worker connection while the view model is busy; refused with
  // busyMessage() while another import step runs.
  NotifyFuture saveBill(const QString& companyTaxCode, const XmlInvoice& invoice);
  // Stores the invoice and its goods as one unit: a failing line stores nothing and the
  // message names it. Every line is kept in the stored items; only goods and promotion
  // lines (TChat 1, 2 or none) make products and stock, a trade discount (3) or a note (4)
  // none. A goods line without a code or a name, or whose quantity is not finite or does
  // not fit, refuses the invoice; a fractional quantity is cut to its whole part. Goods
  // given free (InvoiceDocument::isGift) go onto the product's own variant, else one
  // bought at 0. The shop's own sales invoice leaves goods the catalogue has as they are.
  // An invoice the register holds already (BillModel::findSameInvoice) gives "Hóa đơn đã
  // tồn tại" and stores nothing. Success "OK" with the stored BillModel as data.
  static NotifyBack storeBill(const QString& companyTaxCode, const Json& invoice);
  // The answer to a second start while an import step runs.
  static QString busyMessage();

  // The invoice map of a document that passed loadDocument: the header is the invoice's
  // own TTChung (InvoiceDocument::partsOf), also inside the portal's message envelope.
  static NotifyBack parseDocument(const QDomDocument& doc);

  // The parts of the map; every one but parseTTChung takes NDHDon. A party's "phone" is
  // its SDThoai, or DDT when SDThoai is missing or blank; an item's "nature" its TChat.
  static Json parseTTChung(const QDomElement& ttChung);
  static Json getTTinValue(const QDomElement& ttChung);
  static Json parseNguoiBan(const QDomElement& ndhDon);
  static Json parseNguoiMua(const QDomElement& ndhDon);
  static Json parseDanhSachSanPham(const QDomElement& ndhDon);
  static Json parseThanhToan(const QDomElement& ndhDon);
};
