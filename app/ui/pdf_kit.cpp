/*
 * Draws A4 PDF documents with QPainter at 72 dots per inch, so one device unit is one point.
 * PdfKit gives the two asset fonts, measures text and draws labelled lines, italic text and totals
 * boxes; PdfTable turns column specs into widths and draws one row at a time; PdfDocument owns the
 * file, writer and painter and keeps a running y position, starting a new framed page with footer
 * when a block would pass the bottom. The document constructor loads the fonts that font() relies
 * on. Output goes to a save file committed only in finish, and failures throw PdfError.
 */
#include "ui/pdf_kit.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QMutex>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextLayout>

#include "config/app_paths.h"

namespace {

// Family names the font database reports for the two registered faces; both stay empty until
// loadFonts runs.
struct FontFamilies {
  QString regular;
  QString bold;
};

FontFamilies& families() {
  static FontFamilies f;
  return f;
}

// A ledger is drawn on a worker while a receipt may be printed on the UI thread.
QMutex& fontsMutex() {
  static QMutex mutex;
  return mutex;
}

// The family of an asset font file, registered with the font database the first time.
QString registerFontFile(const QString& relative) {
  // Maps a file path to its family; it is only reached from loadFonts, which holds fontsMutex.
  static QHash<QString, QString> registered;
  const QString path = AppPaths::asset(relative);
  // The existence check comes before the cache, so a file that has gone since registration still
  // throws.
  if (!QFileInfo::exists(path)) throw PdfError("font file missing: " + path.toStdString());
  const auto known = registered.constFind(path);
  if (known != registered.constEnd()) return *known;
  const int id = QFontDatabase::addApplicationFont(path);
  // addApplicationFont gives -1 on failure; only the first family name of the file is used.
  const QStringList names = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
  if (names.isEmpty()) throw PdfError("font file cannot be loaded: " + path.toStdString());
  registered.insert(path, names.first());
  return names.first();
}

constexpr double kLabelSize = 10;
constexpr double kTotalsSize = 11;
constexpr double kTotalsRowGap = 4;
constexpr double kFooterSize = 9;

}  // namespace

namespace PdfKit {

// Repeated calls, one per document, find the files in the cache and do not register them again.
void loadFonts() {
  QMutexLocker lock(&fontsMutex());
  families().regular = registerFontFile(QStringLiteral("fonts/Roboto-Regular.ttf"));
  families().bold = registerFontFile(QStringLiteral("fonts/Roboto-Bold.ttf"));
}

QFont font(double size, bool bold) {
  QMutexLocker lock(&fontsMutex());
  QFont f(bold ? families().bold : families().regular);
  // The lock covers only reading the family names; the copied font is set up unlocked.
  lock.unlock();
  f.setPointSizeF(size);
  f.setWeight(bold ? QFont::Bold : QFont::Normal);
  f.setItalic(false);
  // A glyph the face lacks stays a box rather than pulling in another family: the
  // document embeds the two asset faces and nothing else.
  f.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferMatch));
  return f;
}

void drawItalicText(QPainter& painter, QPointF origin, const QString& text, const QFont& font) {
  painter.save();
  painter.setFont(font);
  painter.translate(origin);
  // About 11 degrees, the slant of a typical italic.
  painter.shear(-0.2, 0);
  painter.drawText(QPointF(0, 0), text);
  painter.restore();
}

namespace {
// The paragraph broken into lines `width` wide (less the slant of the letters' tops).
std::unique_ptr<QTextLayout> italicLayout(QPainter& painter, double width, const QString& text, const QFont& font) {
  auto layout = std::make_unique<QTextLayout>(text, font, painter.device());
  // The shear moves a line's top right by 0.2 of its height, so each line is set that much
  // narrower; width 100 with line height 12 gives 97.6, never below 1.
  const double inner = qMax(1.0, width - 0.2 * lineHeight(painter, font));
  double y = 0;
  layout->beginLayout();
  for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
    line.setLineWidth(inner);
    line.setPosition(QPointF(0, y));
    y += line.height();
  }
  layout->endLayout();
  return layout;
}
}  // namespace

double italicParagraphHeight(QPainter& painter, double width, const QString& text, const QFont& font) {
  return italicLayout(painter, width, text, font)->boundingRect().height();
}

void drawItalicParagraph(QPainter& painter, QPointF topLeft, double width, const QString& text, const QFont& font) {
  const auto layout = italicLayout(painter, width, text, font);
  painter.save();
  painter.setPen(Qt::black);
  for (int i = 0; i < layout->lineCount(); ++i) {
    const QTextLine line = layout->lineAt(i);
    // Each line leans about its own baseline, so it starts where an upright line would.
    painter.save();
    // The origin moves to the line's baseline so the shear pivots there; drawing at minus its y
    // and ascent then puts the line back in place.
    painter.translate(topLeft.x(), topLeft.y() + line.y() + line.ascent());
    painter.shear(-0.2, 0);
    line.draw(&painter, QPointF(0, -line.y() - line.ascent()));
    painter.restore();
  }
  painter.restore();
}

QString documentsDir() {
  const QString dir = AppPaths::appSupportDir() + QStringLiteral("/invoices");
  if (!QDir().mkpath(dir)) throw PdfError("folder cannot be created: " + dir.toStdString());
  return dir;
}

double textWidth(QPainter& painter, const QFont& font, const QString& text) {
  // Metrics are taken for the painter's device, so widths come out in the PDF's points rather than
  // screen pixels.
  return QFontMetricsF(font, painter.device()).horizontalAdvance(text);
}

double lineHeight(QPainter& painter, const QFont& font) { return QFontMetricsF(font, painter.device()).height(); }

double labelledLineHeight(QPainter& painter) { return lineHeight(painter, font(kLabelSize, true)) + 2; }

double drawLabelledLine(QPainter& painter, QPointF topLeft, double width, const QString& label, const QString& value) {
  const QFont bold = font(kLabelSize, true);
  const QFont regular = font(kLabelSize);
  const QFontMetricsF metrics(regular, painter.device());
  const double height = labelledLineHeight(painter);
  // Label and value share the bold face's baseline, so both sit on one line.
  const double baseline = topLeft.y() + QFontMetricsF(bold, painter.device()).ascent();
  const QString head = label + QStringLiteral(": ");
  painter.save();
  painter.setPen(Qt::black);
  painter.setFont(bold);
  painter.drawText(QPointF(topLeft.x(), baseline), head);
  const double start = topLeft.x() + textWidth(painter, bold, head);
  const double end = topLeft.x() + width;
  // When the label fills the whole width, no rule or value is drawn, but the full height is still
  // returned.
  if (end > start) {
    QPen dashed(Qt::black, 0.5);
    // A dash pattern counts in pen widths: 3-point dashes and gaps on a 0.5-point pen.
    dashed.setDashPattern({6, 6});
    painter.setPen(dashed);
    const double ruleY = baseline + 1.5;
    painter.drawLine(QPointF(start, ruleY), QPointF(end, ruleY));
    if (!value.isEmpty()) {
      // A value wider than the space after the label is cut with an ellipsis.
      const QString shown = metrics.elidedText(value, Qt::ElideRight, end - start);
      // The white box hides the dashes only under the value's text; the rule shows along the rest
      // of the line.
      painter.fillRect(QRectF(start, topLeft.y(), metrics.horizontalAdvance(shown), height), Qt::white);
      painter.setPen(Qt::black);
      painter.setFont(regular);
      painter.drawText(QPointF(start, baseline), shown);
    }
  }
  painter.restore();
  return height;
}

double totalsBoxHeight(QPainter& painter, const QList<TotalsRow>& rows) {
  const double line = lineHeight(painter, font(kTotalsSize, true));
  double height = 0;
  // A row with a rule above takes one extra gap: three rows of line height 13 with the last ruled
  // give 3 × (13 + 4) + 4 = 55.
  for (const TotalsRow& row : rows) height += line + kTotalsRowGap + (row.ruleAbove ? kTotalsRowGap : 0);
  return height;
}

double drawTotalsBox(QPainter& painter, QPointF topLeft, double width, const QList<TotalsRow>& rows) {
  const double line = lineHeight(painter, font(kTotalsSize, true));
  double y = topLeft.y();
  painter.save();
  for (const TotalsRow& row : rows) {
    if (row.ruleAbove) {
      painter.setPen(QPen(frameGrey(), 0.5));
      painter.drawLine(QPointF(topLeft.x(), y + kTotalsRowGap / 2), QPointF(topLeft.x() + width, y + kTotalsRowGap / 2));
      y += kTotalsRowGap;
    }
    painter.setPen(Qt::black);
    painter.setFont(font(kTotalsSize, row.bold));
    // Text is centred in a line-high box set half a gap down, so each row's gap splits evenly
    // above and below it.
    const QRectF box(topLeft.x(), y + kTotalsRowGap / 2, width, line);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, row.label);
    painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, row.amount);
    y += line + kTotalsRowGap;
  }
  painter.restore();
  return y - topLeft.y();
}

}  // namespace PdfKit

PdfTable::PdfTable(const QList<PdfColumn>& columns, double width, const PdfTableStyle& style)
    : columns_(columns), width_(width), style_(style) {
  double fixed = 0;
  int flexible = 0;
  for (const PdfColumn& c : columns_) {
    if (c.width > 0) fixed += c.width;
    else ++flexible;
  }
  // Columns whose width is not above zero share what the fixed columns leave, never below zero:
  // width 500, fixed 120 and 80 and two flexible columns give (500 − 200) / 2 = 150 each. Fixed
  // widths are kept as given.
  const double rest = flexible ? qMax(0.0, width - fixed) / flexible : 0;
  for (const PdfColumn& c : columns_) widths_ << (c.width > 0 ? c.width : rest);
}

double PdfTable::rowHeight(QPainter& painter, const PdfRow& row) const {
  // The height starts at one regular line, so a row of empty cells is still one line plus padding
  // tall.
  double tallest = PdfKit::lineHeight(painter, PdfKit::font(style_.fontSize));
  for (qsizetype i = 0; i < row.size() && i < widths_.size(); ++i) {
    if (row[i].text.isEmpty()) continue;
    const QFontMetricsF metrics(PdfKit::font(style_.fontSize, row[i].bold), painter.device());
    const double inner = qMax(1.0, widths_[i] - 2 * style_.padding);
    // The wrapped height is measured in a very tall box of the padded cell width.
    tallest = qMax(tallest, metrics.boundingRect(QRectF(0, 0, inner, 1e6), Qt::TextWordWrap, row[i].text).height());
  }
  return tallest + 2 * style_.padding;
}

void PdfTable::drawRow(QPainter& painter, QPointF topLeft, const PdfRow& row, double height, bool header) const {
  painter.save();
  if (header) painter.fillRect(QRectF(topLeft.x(), topLeft.y(), width_, height), style_.headerBackground);
  const QFont regular = PdfKit::font(style_.fontSize);
  const QFont bold = PdfKit::font(style_.fontSize, true);
  double x = topLeft.x();
  painter.setPen(Qt::black);
  for (qsizetype i = 0; i < widths_.size(); ++i) {
    if (i < row.size() && !row[i].text.isEmpty()) {
      const PdfCell& cell = row[i];
      const Qt::Alignment align =
          header ? Qt::Alignment(Qt::AlignHCenter) : cell.align.value_or(columns_[i].align);
      painter.setFont(header || cell.bold ? bold : regular);
      const QRectF inner(x + style_.padding, topLeft.y() + style_.padding, widths_[i] - 2 * style_.padding,
                         height - 2 * style_.padding);
      painter.drawText(inner, int(align | Qt::AlignVCenter) | Qt::TextWordWrap, cell.text);
    }
    x += widths_[i];
  }
  // Rules: the row's box and the lines between its cells. Neighbouring rows draw their
  // shared line twice on the same spot.
  painter.setPen(QPen(style_.rule, style_.ruleWidth));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRectF(topLeft.x(), topLeft.y(), width_, height));
  x = topLeft.x();
  for (qsizetype i = 0; i + 1 < widths_.size(); ++i) {
    x += widths_[i];
    painter.drawLine(QPointF(x, topLeft.y()), QPointF(x, topLeft.y() + height));
  }
  painter.restore();
}

PdfDocument::PdfDocument(const QString& path, const QString& footer) : footer_(footer) {
  PdfKit::loadFonts();
  file_ = std::make_unique<QSaveFile>(path);
  if (!file_->open(QIODevice::WriteOnly))
    throw PdfError("file cannot be written: " + path.toStdString() + " (" + file_->errorString().toStdString() + ")");
  // The writer targets the open save file, not the path, so nothing reaches the path until commit.
  writer_ = std::make_unique<QPdfWriter>(file_.get());
  writer_->setResolution(72);
  writer_->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                     QPageLayout::Point));
  writer_->setCreator(QStringLiteral("POS-Korbi"));
  if (!painter_.begin(writer_.get())) throw PdfError("PDF cannot be started: " + path.toStdString());
  // Measured once; bottom() and the footer box both use it.
  footerHeight_ = PdfKit::lineHeight(painter_, PdfKit::font(kFooterSize));
  pages_ = 1;
  // The first page gets its frame and footer here; later pages get them through newPage.
  decoratePage();
}

PdfDocument::~PdfDocument() {
  // An unfinished document leaves no file behind: the save file is discarded.
  if (painter_.isActive()) painter_.end();
  if (file_ && file_->isOpen()) file_->cancelWriting();
}

// The writable floor: page height less the margin, the footer line and 6 points of space above the
// footer.
double PdfDocument::bottom() const { return PdfKit::kPageHeight - PdfKit::kMargin - footerHeight_ - 6; }

void PdfDocument::decoratePage() {
  painter_.save();
  const double inset = PdfKit::kFrameInset;
  painter_.setPen(QPen(PdfKit::frameGrey(), 1));
  painter_.setBrush(Qt::NoBrush);
  painter_.drawRect(QRectF(inset, inset, PdfKit::kPageWidth - 2 * inset, PdfKit::kPageHeight - 2 * inset));
  painter_.setPen(PdfKit::footerGrey());
  painter_.setFont(PdfKit::font(kFooterSize));
  // The footer line sits directly above the bottom margin, below the floor that bottom() gives.
  painter_.drawText(QRectF(left(), PdfKit::kPageHeight - PdfKit::kMargin - footerHeight_, width(), footerHeight_),
                    Qt::AlignHCenter | Qt::AlignVCenter, footer_);
  painter_.restore();
  y_ = PdfKit::kMargin;
}

void PdfDocument::newPage() {
  if (!writer_->newPage()) throw PdfError("PDF page cannot be added");
  ++pages_;
  decoratePage();
}

// A new page starts when the block would cross bottom(), unless nothing has been placed on this
// page yet, which shows as y still at the top margin.
void PdfDocument::ensureSpace(double height) {
  // A block taller than a whole page is placed anyway rather than paging forever.
  if (y_ + height > bottom() && y_ > PdfKit::kMargin) newPage();
}

void PdfDocument::text(const QString& text, const QFont& font, Qt::Alignment align, const QColor& color) {
  const double height = PdfKit::lineHeight(painter_, font);
  ensureSpace(height);
  painter_.save();
  painter_.setFont(font);
  painter_.setPen(color);
  painter_.drawText(QRectF(left(), y_, width(), height), int(align | Qt::AlignVCenter), text);
  painter_.restore();
  y_ += height;
}

void PdfDocument::rule(const QColor& color, double lineWidth) {
  // The pen width is reserved as the rule's height, so rules drawn one after another do not
  // overlap.
  ensureSpace(lineWidth);
  painter_.save();
  painter_.setPen(QPen(color, lineWidth));
  painter_.drawLine(QPointF(left(), y_), QPointF(right(), y_));
  painter_.restore();
  y_ += lineWidth;
}

void PdfDocument::table(const PdfTable& table, const PdfRow& header, const QList<PdfRow>& rows) {
  const double headerHeight = table.rowHeight(painter_, header);
  auto drawHeader = [&] {
    table.drawRow(painter_, QPointF(left(), y_), header, headerHeight, true);
    y_ += headerHeight;
  };
  // Header and first row are kept together: when both do not fit, the table starts on the next
  // page.
  ensureSpace(headerHeight + (rows.isEmpty() ? 0 : table.rowHeight(painter_, rows.first())));
  drawHeader();
  for (const PdfRow& row : rows) {
    const double height = table.rowHeight(painter_, row);
    // Each row that would cross the floor starts a new page, which repeats the header first.
    if (y_ + height > bottom()) {
      newPage();
      drawHeader();
    }
    table.drawRow(painter_, QPointF(left(), y_), row, height, false);
    y_ += height;
  }
}

void PdfDocument::finish() {
  // Ending the painter completes the PDF in the save file; commit then puts it at the target path,
  // which until now holds nothing of this document.
  if (!painter_.end()) throw PdfError("PDF cannot be finished");
  if (!file_->commit()) throw PdfError("file cannot be written: " + file_->errorString().toStdString());
}
