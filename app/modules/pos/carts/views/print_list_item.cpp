/*
 * Builds the sales ledger PDF in two stages. prepare turns the invoice settings and sale lines
 * into a LedgerContent of finished strings and table rows. draw lays that out on a PdfDocument:
 * the seller block and form box, the centred titles, the currency line, the five-column table, a
 * rule and the signature block. It then finishes the file and returns its path. The stages share
 * only that struct, so build runs both on the calling thread, while buildLedgerInBackground runs
 * prepare at once and hands only draw to a pool worker. A static initializer registers the
 * background builder in PrintDocumentBuilders.
 */
#include "modules/pos/carts/views/print_list_item.h"
#include "config/async.h"

#include <QFontMetricsF>

#include "config/format_helpers.h"
#include "config/print_format.h"
#include "config/translations.h"
#include "modules/pos/carts/viewmodels/print_document_builders.h"
#include "modules/pos/carts/views/print_cart_view.h"
#include "ui/pdf_kit.h"

namespace {

// Width of the form box at the page's right edge; sellerAndForm keeps the seller column a further
// 12 points clear of it.
constexpr double kFormBoxWidth = 170;

// Every text of the ledger, made on the UI thread (translations and the settings cache
// live there); drawing it needs nothing else, so it may run on a worker.
struct LedgerContent {
  QList<std::pair<QString, QString>> seller;  // label with ": ", value
  QString address;
  QString currencyLabel;
  QString currency;
  PdfRow head;
  QList<PdfRow> rows;
  QString signatureDate;
};

// Seller entries with an empty value are dropped, so a seller with only a name and a phone gives
// two lines. The rows get one entry per sale line plus a closing total row, which is why size + 1
// is reserved.
LedgerContent prepare(const InvoiceConfig& config, const QList<CartItemModel>& lines, double total) {
  PdfKit::loadFonts();
  LedgerContent content;
  const QList<std::pair<QString, QString>> seller{{QStringLiteral("organization"), config.companyName},
                                                  {QStringLiteral("tax_code"), config.companyTaxCode},
                                                  {QStringLiteral("address"), config.companyAddress},
                                                  {QStringLiteral("phone"), config.companyPhone}};
  for (const auto& [key, value] : seller)
    if (!value.isEmpty()) content.seller.append({translate(key) + QStringLiteral(": "), value});
  content.address = config.companyAddress;
  content.currencyLabel = translate(QStringLiteral("currency"));
  content.currency = config.currency;
  // The first column holds each line's day and month, so its heading says "date".
  content.head = {{translate(QStringLiteral("date"))},
                  {translate(QStringLiteral("content"))},
                  {translate(QStringLiteral("price"))},
                  {translate(QStringLiteral("quantity"))},
                  {translate(QStringLiteral("total"))}};
  content.rows.reserve(lines.size() + 1);
  for (const CartItemModel& line : lines) {
    // A line without createdAt passes an empty QVariant to formatDate, and an unset price prints
    // as 0. The quantity text carries a trailing space.
    content.rows << PdfRow{{formatDate(line.createdAt ? QVariant(*line.createdAt) : QVariant(), false)},
                           {line.name},
                           {formatMoneyPdf(line.price.value_or(0), false)},
                           {PrintCartView::quantityText(line) + QLatin1Char(' ')},
                           {formatMoneyPdf(line.total, false)}};
  }
  // The closing row leaves the date, price and quantity cells empty. It puts a bold, left-aligned
  // Vietnamese total label under content and the passed-in total under the last column; that total
  // is used as given, not summed from the lines.
  content.rows << PdfRow{{},
                         {QStringLiteral("Tổng cộng"), true, Qt::AlignLeft},
                         {},
                         {},
                         {formatMoneyPdf(total), true, Qt::AlignLeft}};
  // A blank line such as "<date> ..... <month> ..... <year> ....." to be filled in by hand.
  content.signatureDate = translate(QStringLiteral("date")) + QStringLiteral(" ..... ") +
                          translate(QStringLiteral("month")) + QStringLiteral(" ..... ") +
                          translate(QStringLiteral("year")) + QStringLiteral(" .....");
  return content;
}
constexpr double kSignatureWidth = 180;

// The seller's data at the left (bold label, regular value) and the form box at the right.
void sellerAndForm(PdfDocument& doc, const LedgerContent& content) {
  QPainter& p = doc.painter();
  const QFont bold = PdfKit::font(10, true);
  const QFont regular = PdfKit::font(10);
  const QFont small = PdfKit::font(8);
  // Each seller line is the bold font's line height plus 2 points, so bold labels and regular
  // values share one row height.
  const double line = PdfKit::lineHeight(p, bold) + 2;
  const double smallLine = PdfKit::lineHeight(p, small);
  const double top = doc.y();
  // Each value is elided on the right to the width left after its label, so a long address ends in
  // an ellipsis instead of running into the form box.
  const double sellerWidth = doc.width() - kFormBoxWidth - 12;
  p.save();
  p.setPen(Qt::black);
  double y = top;
  for (const auto& [label, value] : content.seller) {
    const double labelWidth = PdfKit::textWidth(p, bold, label);
    p.setFont(bold);
    p.drawText(QRectF(doc.left(), y, labelWidth, line), Qt::AlignLeft | Qt::AlignVCenter, label);
    p.setFont(regular);
    const double rest = sellerWidth - labelWidth;
    const QString shown = QFontMetricsF(regular, p.device()).elidedText(value, Qt::ElideRight, rest);
    p.drawText(QRectF(doc.left() + labelWidth, y, rest, line), Qt::AlignLeft | Qt::AlignVCenter, shown);
    y += line;
  }
  const QStringList form{QStringLiteral("Mẫu số S1a-HKD"), QStringLiteral("(Kèm theo Thông tư số 152/2025/TT-BTC"),
                         QStringLiteral("ngày 31 tháng 12 năm 2025 của Bộ trưởng"), QStringLiteral("Bộ Tài chính)")};
  // The box is four small lines tall plus 4 points above and below; its text is centred, and no
  // frame is drawn around it.
  const QRectF box(doc.right() - kFormBoxWidth, top, kFormBoxWidth, form.size() * smallLine + 8);
  p.setFont(small);
  for (qsizetype i = 0; i < form.size(); ++i)
    p.drawText(QRectF(box.left(), box.top() + 4 + i * smallLine, box.width(), smallLine), Qt::AlignCenter, form[i]);
  p.restore();
  // The cursor moves below whichever column ends lower, so the title never overlaps a long seller
  // block or the box.
  doc.setY(qMax(y, box.bottom()));
}

void signatureBlock(PdfDocument& doc, const QString& dateLine) {
  QPainter& p = doc.painter();
  const QFont small = PdfKit::font(9);
  const QFont title = PdfKit::font(12);
  const double smallLine = PdfKit::lineHeight(p, small);
  const double titleLine = PdfKit::lineHeight(p, title);
  // Reserving both lines first keeps the date line and the title on the same page. The title's
  // rect reaches 40 points further left with the same right edge, giving the longer title room
  // while staying under the date.
  doc.ensureSpace(smallLine + titleLine + 4);
  const QRectF first(doc.right() - kSignatureWidth, doc.y(), kSignatureWidth, smallLine);
  p.save();
  p.setPen(Qt::black);
  p.setFont(small);
  p.drawText(first, Qt::AlignCenter, dateLine);
  p.setFont(title);
  p.drawText(QRectF(first.left() - 40, first.bottom() + 4, kSignatureWidth + 40, titleLine), Qt::AlignCenter,
             QStringLiteral("NGƯỜI ĐẠI DIỆN KINH DOANH"));
  p.restore();
  // The two lines were drawn straight on the painter, so the document's cursor is advanced here by
  // the same height that was reserved.
  doc.space(smallLine + titleLine + 4);
}

QString draw(const LedgerContent& content) {
  // Always the same file name in the documents folder, whatever the period or lines.
  const QString path = PdfKit::documentsDir() + QStringLiteral("/cart_list_items.pdf");
  PdfDocument doc(path, QStringLiteral("Hóa đơn được tạo từ hệ thống Korbi Community"));

  sellerAndForm(doc, content);
  doc.space(12);
  doc.text(QStringLiteral("SỔ CHI TIẾT DOANH THU BÁN HÀNG HÓA, DỊCH VỤ"), PdfKit::font(16), Qt::AlignHCenter);
  doc.space(4);
  doc.text(QStringLiteral("Địa điểm kinh doanh: ") + content.address, PdfKit::font(12), Qt::AlignHCenter);
  // The tax period is left as 31 dots, to be filled in by hand.
  doc.text(QStringLiteral("Kỳ tính thuế: ") + QString(31, QLatin1Char('.')), PdfKit::font(12), Qt::AlignHCenter);
  doc.space(6);
  {
    // The currency label and the currency share one 80-point box at the right edge: the label sits
    // flush left and the value flush right.
    QPainter& p = doc.painter();
    const QFont small = PdfKit::font(9);
    const double line = PdfKit::lineHeight(p, small);
    const QRectF box(doc.right() - 80, doc.y(), 80, line);
    p.save();
    p.setPen(Qt::black);
    p.setFont(small);
    p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, content.currencyLabel);
    p.drawText(box, Qt::AlignRight | Qt::AlignVCenter, content.currency);
    p.restore();
    doc.space(line + 4);
  }

  PdfTableStyle style;
  style.padding = 6;
  // Columns follow the head's order: date, content, price, quantity, total.
  const PdfTable table({{60, Qt::AlignHCenter}, {0, Qt::AlignLeft}, {70, Qt::AlignHCenter}, {60, Qt::AlignHCenter},
                        {80, Qt::AlignHCenter}},
                       doc.width(), style);
  doc.table(table, content.head, content.rows);
  doc.space(10);
  doc.rule();
  doc.space(10);
  signatureBlock(doc, content.signatureDate);
  doc.finish();
  return path;
}

// The texts now, the drawing and writing on a worker: a month of a large shop is tens of
// thousands of lines, seconds of drawing that must not hold the window.
QFuture<QString> buildLedgerInBackground(const InvoiceConfig& config, const QList<CartItemModel>& lines,
                                         double total) {
  // The closure owns the prepared content, so the worker never reads config or lines after this
  // function returns.
  return Async::runInPool([content = prepare(config, lines, total)] { return draw(content); });
}

// Runs when this file's statics are initialised, with no call from elsewhere needed.
const bool installed = [] {
  PrintDocumentBuilders::instance().ledger = buildLedgerInBackground;
  return true;
}();

}  // namespace

namespace PrintListItem {

// Prepares and draws on the calling thread, so that thread must be one where translate works, and
// the caller waits for the whole file.
QString build(const InvoiceConfig& config, const QList<CartItemModel>& lines, double total) {
  return draw(prepare(config, lines, total));
}

}  // namespace PrintListItem
