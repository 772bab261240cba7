#pragma once

// Drawing kit of the printed documents (receipts, the sales ledger, label sheets): the
// application's own fonts, an A4 document at 72 dpi that flows its content over pages
// with the frame and the footer on each, ruled tables, labelled lines and the totals box.
// The table and the totals box draw on any QPainter, so a picture (QImage) shares them.
// Needs a QGuiApplication (fonts).
//
//   PdfDocument doc(PdfKit::documentsDir() + "/x.pdf", footerText);
//   doc.text("Title", PdfKit::font(14, true), Qt::AlignHCenter);
//   doc.table(table, header, rows);
//   doc.finish();                       // the file appears whole, or not at all

#include <QColor>
#include <QFont>
#include <QList>
#include <QPainter>
#include <QString>
#include <memory>
#include <optional>
#include <stdexcept>

class QPdfWriter;
class QSaveFile;

// A document that cannot be built: a missing font file, a folder or file that cannot be
// written. The message names what failed.
class PdfError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace PdfKit {

// A4 portrait in points, and the frame and margin of every page.
constexpr double kPageWidth = 595.28;
constexpr double kPageHeight = 841.89;
constexpr double kMargin = 15;
constexpr double kFrameInset = 10;
inline QColor frameGrey() { return QColor(158, 158, 158); }
inline QColor footerGrey() { return QColor(97, 97, 97); }

// Registers "fonts/Roboto-Regular.ttf" and "fonts/Roboto-Bold.ttf" of the application's
// assets (once per process) and checks at every call that both files are still there.
// Throws PdfError when a file is missing or cannot be loaded. The first call belongs on the
// UI thread; once the fonts are registered, documents may be drawn on a worker.
void loadFonts();
// The asset font at `size` points (pixels on a 72 dpi picture), regular or bold. It never
// falls back to another family for a missing glyph, so a document embeds these two faces
// only. There is no italic face: draw slanted text with `drawItalicText`.
QFont font(double size, bool bold = false);
// Draws `text` with its baseline starting at `origin`, slanted to the right: the regular
// face sheared, so no italic file (the system's own one included) is ever used.
void drawItalicText(QPainter& painter, QPointF origin, const QString& text, const QFont& font);
// The same for a paragraph that wraps at `width`, its first line's top at `topLeft`.
void drawItalicParagraph(QPainter& painter, QPointF topLeft, double width, const QString& text, const QFont& font);
double italicParagraphHeight(QPainter& painter, double width, const QString& text, const QFont& font);

// `<application-support>/invoices`, created when absent. Throws PdfError when it cannot be.
QString documentsDir();

// One line of text: its width and height with this font on this device.
double textWidth(QPainter& painter, const QFont& font, const QString& text);
double lineHeight(QPainter& painter, const QFont& font);

// A labelled line of the seller and buyer blocks, `width` wide at `topLeft`: the label and
// ": " in bold 10, then a dashed rule (0.5 point, 3-point dashes) across the rest with the
// value written on it in regular 10 on white, so the dashes show only after the value.
// Returns the height used.
double drawLabelledLine(QPainter& painter, QPointF topLeft, double width, const QString& label, const QString& value);
double labelledLineHeight(QPainter& painter);

// One row of the totals box: label at the left, amount at the right.
struct TotalsRow {
  QString label;
  QString amount;
  bool bold = false;
  bool ruleAbove = false;  // a thin grey rule across the box before this row
};
// The totals box (texts in 11) at `topLeft`, `width` wide; returns its height.
double drawTotalsBox(QPainter& painter, QPointF topLeft, double width, const QList<TotalsRow>& rows);
double totalsBoxHeight(QPainter& painter, const QList<TotalsRow>& rows);

}  // namespace PdfKit

// A column of a ruled table: a fixed width, or 0 for the width the fixed columns leave
// (shared evenly when several columns take it).
struct PdfColumn {
  double width = 0;
  Qt::Alignment align = Qt::AlignLeft;
};

struct PdfCell {
  QString text;
  bool bold = false;
  std::optional<Qt::Alignment> align{};  // the column's when empty
};
using PdfRow = QList<PdfCell>;

struct PdfTableStyle {
  double fontSize = 10;
  double padding = 4;                         // around the text of every cell
  QColor headerBackground = QColor(245, 245, 245);
  QColor rule = Qt::black;
  double ruleWidth = 0.5;
};

// A table ruled on all outer and inner lines. Texts wrap inside their cells; a row is as
// tall as its tallest cell.
class PdfTable {
 public:
  PdfTable(const QList<PdfColumn>& columns, double width, const PdfTableStyle& style = {});

  const QList<double>& widths() const { return widths_; }
  double width() const { return width_; }
  double rowHeight(QPainter& painter, const PdfRow& row) const;
  // Draws the row with its rules; a header row sits on the header background and its
  // texts are bold and centred.
  void drawRow(QPainter& painter, QPointF topLeft, const PdfRow& row, double height, bool header) const;

 private:
  QList<PdfColumn> columns_;
  QList<double> widths_;
  double width_;
  PdfTableStyle style_;
};

// An A4 document at 72 dpi (one unit is one point) with zero writer margins: the kit draws
// the 15-point margins, the frame 10 points inside the edge and the footer on every page
// itself. Content is placed at the cursor `y()` and moves on to a new page when it does not
// fit. Pages go to the file as they are finished; the file is written through QSaveFile,
// so it appears only when `finish()` succeeds.
class PdfDocument {
 public:
  // Throws PdfError when the fonts or the file cannot be opened.
  PdfDocument(const QString& path, const QString& footer);
  ~PdfDocument();
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;

  QPainter& painter() { return painter_; }
  double left() const { return PdfKit::kMargin; }
  double width() const { return PdfKit::kPageWidth - 2 * PdfKit::kMargin; }
  double right() const { return left() + width(); }
  // The lowest point content may reach on a page (the footer lies below).
  double bottom() const;
  double y() const { return y_; }
  void setY(double y) { y_ = y; }
  int pageCount() const { return pages_; }

  // Moves to a new page unless `height` fits under the cursor.
  void ensureSpace(double height);
  void newPage();
  void space(double height) { y_ += height; }

  // One line across the content width at the cursor.
  void text(const QString& text, const QFont& font, Qt::Alignment align, const QColor& color = Qt::black);
  // A thin rule across the content width.
  void rule(const QColor& color = PdfKit::frameGrey(), double lineWidth = 0.5);
  // The header row, then the rows; a row that does not fit starts a new page, which
  // repeats the header row first.
  void table(const PdfTable& table, const PdfRow& header, const QList<PdfRow>& rows);

  // Ends the last page and commits the file. Throws PdfError when anything failed.
  void finish();

 private:
  void decoratePage();

  std::unique_ptr<QSaveFile> file_;
  std::unique_ptr<QPdfWriter> writer_;
  QPainter painter_;
  QString footer_;
  double footerHeight_ = 0;
  double y_ = PdfKit::kMargin;
  int pages_ = 0;
};
