/*
 * Builds the A4 receipt PDF of one sale by painting onto a PdfDocument from top to bottom: a
 * header band, seller lines, buyer and payment lines, the line table, the totals box, the amount
 * in words and the signatures. Each helper reserves room with ensureSpace, paints at doc.y() and
 * then moves the cursor with space. The order of calls is therefore the order of blocks down the
 * page. A static initializer registers the builder with PrintDocumentBuilders, and the
 * PrintCartView functions expose the same builder and the table, totals and words pieces the
 * picture form reuses.
 */
#include "modules/pos/carts/views/print_cart_view.h"

#include <QImage>
#include <QImageReader>

#include "config/app_paths.h"
#include "config/print_format.h"
#include "config/translations.h"
#include "modules/pos/carts/viewmodels/print_document_builders.h"

namespace {

// An unset optional text reads as an empty string, which the callers take as "leave the line out"
// or "blank label".
QString text(const RecordValue::OptText& value) { return value.value_or(QString()); }

// Draws the pieces side by side on one line and moves the cursor under it. Each piece is
// a label and a value; an empty label leaves its part blank.
struct LinePart {
  double share;
  QString label;
  QString value;
};
// Each part gets its share of the page width over the sum of the shares: shares 2 and 3 on a
// 500-wide page give 200 and 300. Every part except one ending at the right edge (within 1) loses
// a 12-point gap so neighbouring values do not touch.
void labelledParts(PdfDocument& doc, const QList<LinePart>& parts) {
  const double height = PdfKit::labelledLineHeight(doc.painter());
  doc.ensureSpace(height);
  double total = 0;
  for (const LinePart& p : parts) total += p.share;
  double x = doc.left();
  const double gap = 12;
  for (const LinePart& p : parts) {
    const double w = doc.width() * p.share / total;
    if (!p.label.isEmpty())
      PdfKit::drawLabelledLine(doc.painter(), QPointF(x, doc.y()), w - (x + w < doc.right() - 1 ? gap : 0), p.label,
                               p.value);
    x += w;
  }
  // The cursor moves by the line height plus 3 even when every label was empty, so a blank line
  // still takes its space.
  doc.space(height + 3);
}

// One full-width part. The line is drawn even with an empty value, as the payment method line is.
void labelledLine(PdfDocument& doc, const QString& key, const QString& value) {
  labelledParts(doc, {{1, translate(key), value}});
}

// A blank key returns a null image without touching the file system.
QImage loadLogo(const QString& key) {
  if (key.trimmed().isEmpty()) return {};
  QImageReader reader(AppPaths::asset(key));
  return reader.read();  // a null picture when it cannot be read: the receipt goes without
}

// The band is at least 60 high so a 60×60 logo fits, and it is split in quarters. The logo sits in
// the left quarter, the title and date are centred over the middle half, and the symbol and number
// sit in an 80-wide block at the right edge. Each of these is centred vertically in the band.
void header(PdfDocument& doc, const CartModel& cart, const InvoiceConfig& config) {
  QPainter& p = doc.painter();
  const double quarter = doc.width() / 4;
  const QFont title = PdfKit::font(14, true);
  const QFont date = PdfKit::font(10);
  const QFont small = PdfKit::font(9);
  const double middleHeight = PdfKit::lineHeight(p, title) + PdfKit::lineHeight(p, date);
  const double height = qMax(60.0, middleHeight);
  const double top = doc.y();
  p.save();
  const QImage logo = loadLogo(config.companyLogo);
  if (!logo.isNull()) {
    // Fitting keeps the aspect ratio: a 120×60 logo is drawn 60×30, centred vertically in the
    // band.
    const QSizeF fitted = QSizeF(logo.size()).scaled(60, 60, Qt::KeepAspectRatio);
    p.drawImage(QRectF(QPointF(doc.left(), top + (height - fitted.height()) / 2), fitted), logo);
  }
  const double middleTop = top + (height - middleHeight) / 2;
  p.setPen(Qt::black);
  p.setFont(title);
  p.drawText(QRectF(doc.left() + quarter, middleTop, 2 * quarter, PdfKit::lineHeight(p, title)), Qt::AlignCenter,
             translate(QStringLiteral("invoice_sale")));
  p.setFont(date);
  p.drawText(QRectF(doc.left() + quarter, middleTop + PdfKit::lineHeight(p, title), 2 * quarter,
                    PdfKit::lineHeight(p, date)),
             Qt::AlignCenter, formatDateText(text(cart.createdAt)));
  p.setFont(small);
  const double line = PdfKit::lineHeight(p, small);
  // The two small lines are centred together: the first starts half of (band height − two lines)
  // below the top.
  const QRectF first(doc.right() - 80, top + (height - 2 * line) / 2, 80, line);
  // A missing or zero id prints "..." in place of the number.
  const QString number = cart.id && *cart.id != 0 ? QString::number(*cart.id) : QStringLiteral("...");
  p.drawText(first, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Ký hiệu:"));
  p.drawText(first, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("HD-01"));
  p.drawText(first.translated(0, line), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Số:"));
  p.drawText(first.translated(0, line), Qt::AlignRight | Qt::AlignVCenter, number);
  // restore undoes the font and pen changes so later blocks start from the painter's prior state.
  p.restore();
  doc.space(height);
}

void signatures(PdfDocument& doc) {
  QPainter& p = doc.painter();
  const QFont bold = PdfKit::font(11, true);
  const double line = PdfKit::lineHeight(p, bold);
  // Both titles and the 40 points of signing room below them are reserved at once, so a page break
  // never separates them.
  doc.ensureSpace(line + 40);
  const double boxWidth = 160;
  p.save();
  p.setFont(bold);
  p.setPen(Qt::black);
  p.drawText(QRectF(doc.left(), doc.y(), boxWidth, line), Qt::AlignCenter, translate(QStringLiteral("buyer")));
  p.drawText(QRectF(doc.right() - boxWidth, doc.y(), boxWidth, line), Qt::AlignCenter,
             translate(QStringLiteral("seller")));
  p.restore();
  doc.space(line + 40);
}

QString buildReceiptPdf(const CartModel& cart, const InvoiceConfig& config, const std::optional<GuestModel>& customer,
                        const QList<CartItemModel>& lines) {
  // The file name is built from the local id, so a sale without one is refused before any file is
  // opened.
  if (!cart.id || *cart.id == 0) throw PdfError("the sale has no local id");
  // For example, id 42 writes invoice_42.pdf in the documents directory.
  const QString path = PdfKit::documentsDir() + QStringLiteral("/invoice_%1.pdf").arg(*cart.id);
  PdfDocument doc(path, translate(QStringLiteral("footer_sign_content")));

  header(doc, cart, config);
  doc.space(6);
  doc.rule();
  doc.space(8);

  const QList<std::pair<QString, QString>> seller{{QStringLiteral("seller"), config.companyName},
                                                  {QStringLiteral("tax_code"), config.companyTaxCode},
                                                  {QStringLiteral("address"), config.companyAddress},
                                                  {QStringLiteral("phone"), config.companyPhone}};
  for (const auto& [key, value] : seller)
    if (!value.isEmpty()) labelledLine(doc, key, value);
  // The bank line is always drawn. The number's label disappears when there is no number, but the
  // bank name's label is always printed.
  labelledParts(doc, {{2, config.companyBankNumber.isEmpty() ? QString() : translate(QStringLiteral("bank_number")),
                       config.companyBankNumber},
                      {3, translate(QStringLiteral("bank_name")), config.companyBankName}});
  doc.space(4);
  doc.rule();
  doc.space(8);

  // Without a customer the buyer block is skipped, yet the payment method line and the bank line
  // still take their space with blank parts.
  if (customer) {
    const QList<std::pair<QString, QString>> buyer{{QStringLiteral("buyer"), customer->name},
                                                   {QStringLiteral("company_name"), text(customer->companyName)},
                                                   {QStringLiteral("phone"), text(customer->phone)},
                                                   {QStringLiteral("address"), text(customer->address)},
                                                   {QStringLiteral("tax_code"), text(customer->taxCode)}};
    for (const auto& [key, value] : buyer)
      if (!value.isEmpty()) labelledLine(doc, key, value);
  }
  const QString method = text(cart.paymentMethod);
  labelledLine(doc, QStringLiteral("payment_method"), method.isEmpty() ? QString() : translate(method));
  const QString bankNumber = customer ? text(customer->bankNumber) : QString();
  const QString bankName = customer ? text(customer->bankName) : QString();
  labelledParts(doc, {{2, bankNumber.isEmpty() ? QString() : translate(QStringLiteral("bank_number")), bankNumber},
                      {3, bankName.isEmpty() ? QString() : translate(QStringLiteral("bank_name")), bankName}});
  doc.space(8);

  // The document form uses a 60-wide discount column, a 40-wide quantity column and the trailing
  // blank after the quantity.
  const PrintCartView::ReceiptTable table = PrintCartView::lineTable(config, lines, {60, 40, true});
  doc.table(PdfTable(table.columns, doc.width()), table.head, table.rows);
  doc.space(10);

  const QList<PdfKit::TotalsRow> totals = PrintCartView::totalsRows(cart);
  // The box height is measured before reserving space, so the whole box moves to a new page rather
  // than splitting. It is drawn 250 wide against the right margin.
  const double boxHeight = PdfKit::totalsBoxHeight(doc.painter(), totals);
  doc.ensureSpace(boxHeight);
  PdfKit::drawTotalsBox(doc.painter(), QPointF(doc.right() - 250, doc.y()), 250, totals);
  doc.space(boxHeight + 8);

  const QFont italic = PdfKit::font(12);
  const QString words = translate(QStringLiteral("amount_in_words")) + QStringLiteral(": ") +
                        PrintCartView::amountInWords(cart);
  // The paragraph is measured at full width first so its whole height can be reserved before
  // drawing.
  const double wordsHeight = PdfKit::italicParagraphHeight(doc.painter(), doc.width(), words, italic);
  doc.ensureSpace(wordsHeight);
  PdfKit::drawItalicParagraph(doc.painter(), QPointF(doc.left(), doc.y()), doc.width(), words, italic);
  doc.space(wordsHeight + 8);
  doc.rule();
  doc.space(10);
  signatures(doc);
  doc.finish();
  return path;
}

// The UI library installs its builder for the receipt view model when it loads.
const bool installed = [] {
  // This runs during static initialization of this unit; the `installed` value exists only to make
  // the lambda run.
  PrintDocumentBuilders::instance().receiptPdf = buildReceiptPdf;
  return true;
}();

}  // namespace

namespace PrintCartView {

QString buildPdf(const CartModel& cart, const InvoiceConfig& config, const std::optional<GuestModel>& customer,
                 const QList<CartItemModel>& lines) {
  return buildReceiptPdf(cart, config, customer, lines);
}

QList<PdfKit::TotalsRow> totalsRows(const CartModel& cart) {
  // Whether VAT was charged follows the stored amount and not the rate: a sale with vatAmount 0
  // and vatPercent 10 reads "VAT (0%)" with 0.
  const bool charged = cart.vatAmount != 0;
  const double rate = charged ? cart.vatPercent : 0;
  return {{translate(QStringLiteral("total")), formatMoneyPdf(cart.total)},
          {QStringLiteral("VAT (") + formatVatRate(rate) + QStringLiteral("%)"), formatMoneyPdf(charged ? cart.vatAmount : 0)},
          {translate(QStringLiteral("total_final")), formatMoneyPdf(cart.finalTotal), true, true}};
}

ReceiptTable lineTable(const InvoiceConfig& config, const QList<CartItemModel>& lines, const ReceiptTableWidths& widths) {
  ReceiptTable table;
  table.columns = {{40, Qt::AlignHCenter}, {0, Qt::AlignLeft}, {70, Qt::AlignRight}};
  table.head = {{translate(QStringLiteral("number_short"))},
                {translate(QStringLiteral("content"))},
                {translate(QStringLiteral("price"))}};
  // The discount column goes between price and quantity only with the switch on. Header and rows
  // test the same switch, so every row has as many cells as there are columns.
  if (config.showDiscountColumn) {
    table.columns << PdfColumn{widths.discount, Qt::AlignHCenter};
    table.head << PdfCell{translate(QStringLiteral("discount"))};
  }
  table.columns << PdfColumn{widths.quantity, Qt::AlignHCenter} << PdfColumn{80, Qt::AlignRight};
  table.head << PdfCell{translate(QStringLiteral("quantity"))} << PdfCell{translate(QStringLiteral("total"))};
  table.rows.reserve(lines.size());
  int number = 0;
  for (const CartItemModel& line : lines) {
    // Row numbers count from 1 in line order, and a line without a price prints 0.
    PdfRow row{{QString::number(++number)}, {line.name}, {formatMoneyPdf(line.price.value_or(0), false)}};
    if (config.showDiscountColumn) row << PdfCell{formatMoneyPdf(line.discount, false)};
    row << PdfCell{quantityText(line) + (widths.quantityTrailingBlank ? QStringLiteral(" ") : QString())}
        << PdfCell{formatMoneyPdf(line.total, false)};
    table.rows << row;
  }
  return table;
}

QString amountInWords(const CartModel& cart) {
  // The words name the figure the totals box prints: 49,999.68 prints "50,000" and reads
  // "Năm mươi nghìn đồng.", where the fraction cut off alone would read one đồng less.
  return NumberToTextVN(printedWholeAmount(cart.finalTotal));
}

// A quantity of 2 with unit "cái" gives "2 cái". A line without a unit still ends in the blank, as
// "2 ".
QString quantityText(const CartItemModel& line) {
  return QString::number(line.quantity) + QLatin1Char(' ') + line.unitName.value_or(QString());
}

}  // namespace PrintCartView
