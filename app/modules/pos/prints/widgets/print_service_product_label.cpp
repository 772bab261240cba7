/*
 * Builds the label sheet PDF. createPrintPreview looks up the type's template and the stored label
 * printer, then lets LabelSheetLayout spread the labels over pages. It streams those pages through
 * writeDocument into a QSaveFile under the app support folder. writeDocument makes each PDF page
 * the printer's paper size at 72 dpi, so layout millimetres become points through kPointsPerMm.
 * drawLabel paints each placed label as a bordered box with the template's lines stacked inside
 * it.
 */
#include "modules/pos/prints/widgets/print_service_product_label.h"

#include <QDebug>
#include <QDir>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include "config/app_paths.h"
#include "config/print_format.h"
#include "ui/pdf_kit.h"

namespace {

using LabelSheetLayout::kPointsPerMm;

void drawLabel(QPainter& painter, const PrintItemPosition& position,
               const PrintTemplateModel& tpl) {
  // Without an element list a label is nothing at all, not even its box.
  if (!tpl.elements()) return;
  // The box's origin comes from the layout position and its size from the template, both in
  // millimetres converted to points.
  const QRectF box(position.x * kPointsPerMm, position.y * kPointsPerMm, double(*tpl.width) * kPointsPerMm,
                   double(*tpl.height) * kPointsPerMm);
  painter.save();
  // A long text stays on its own label instead of running into the next one.
  painter.setClipRect(box);
  painter.setPen(QPen(Qt::black, LabelSheetLayout::kBorderPoints));
  painter.setBrush(Qt::NoBrush);
  // A stroked rectangle straddles its outline, so it is inset by half the pen width to keep the
  // whole border inside the clip; a 1-point border shrinks the rectangle by 0.5 point on every
  // side.
  const double half = LabelSheetLayout::kBorderPoints / 2;
  painter.drawRect(box.adjusted(half, half, -half, -half));
  const double margin = LabelSheetLayout::kInnerMarginMm * kPointsPerMm;
  const QRectF inner = box.adjusted(margin, margin, -margin, -margin);
  double top = inner.top();
  for (const LabelLine& line : LabelSheetLayout::labelLines(position.item, tpl, &PrintServiceProductLabel::priceText)) {
    painter.setFont(PdfKit::font(line.fontSize, line.bold));
    QRectF used;
    // The height of 1e6 leaves the text unbounded below, and `used` returns the height the wrapped
    // text really took, which moves `top` down for the next line.
    painter.drawText(QRectF(inner.left(), top, qMax(inner.width(), 0.0), 1e6), line.align | Qt::AlignTop | Qt::TextWordWrap,
                     line.text, &used);
    top += used.height();
    // Drawing stops once the lines pass the box's bottom; the clip already hides whatever the last
    // drawn line overflows.
    if (top > box.bottom()) break;
  }
  painter.restore();
}

}  // namespace

QString PrintServiceProductLabel::priceText(double price) { return formatMoneyPdf(price, true); }

void PrintServiceProductLabel::writeDocument(QIODevice* device, const QList<PrintPage>& pages,
                                             const PrinterDevice& printer, const PrintTemplateModel& tpl) {
  // The asset fonts are checked before anything is written.
  PdfKit::loadFonts();
  QPdfWriter writer(device);
  writer.setPageSize(QPageSize(QSizeF(printer.paperWidth, printer.paperHeight), QPageSize::Millimeter, QString(),
                               QPageSize::ExactMatch));
  // At 72 dpi one device unit is one point, which matches the point coordinates drawLabel
  // computes.
  writer.setResolution(72);
  writer.setPageMargins(QMarginsF(0, 0, 0, 0));
  QPainter painter(&writer);
  for (qsizetype i = 0; i < pages.size(); ++i) {
    // The writer already holds a first page, so a new one is started only before each later page.
    if (i > 0) writer.newPage();
    for (const PrintItemPosition& position : pages.at(i)) drawLabel(painter, position, tpl);
  }
  // Ending the painter finishes the PDF on the device, which must happen before the caller commits
  // the file.
  painter.end();
}

QString PrintServiceProductLabel::createPrintPreview(const QList<QVariantMap>& labels, const QString& type) {
  const std::optional<PrintTemplateModel> tpl = PrintTemplateModel::findByType(type);
  if (!tpl) throw LabelSheetError(QStringLiteral("Print template not found"));
  const std::optional<PrinterDevice> printer = PrinterStorage::load(PrinterStorage::kProductLabel);
  if (!printer) throw LabelSheetError(QStringLiteral("No printer configured"));
  // An invalid label size is reported by buildPrintPages throwing, before any folder or file is
  // touched.
  const QList<PrintPage> pages = LabelSheetLayout::buildPrintPages(labels, *printer, *tpl);
  // A document without pages would look like a sheet that printed nothing.
  if (pages.isEmpty()) throw LabelSheetError(QStringLiteral("Không có tem nào để in"));

  const QString folder = AppPaths::appSupportDir() + QStringLiteral("/print");
  if (!QDir().mkpath(folder)) throw std::runtime_error(("Cannot create the folder " + folder).toStdString());
  const QString path = folder + QStringLiteral("/product_label.pdf");
  // Written whole or not at all: an earlier sheet stays until the new one is complete.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) throw std::runtime_error((path + ": " + file.errorString()).toStdString());
  writeDocument(&file, pages, *printer, *tpl);
  // If writeDocument throws, the QSaveFile is destroyed without a commit and its partial output is
  // discarded.
  if (!file.commit()) throw std::runtime_error((path + ": " + file.errorString()).toStdString());
  qDebug().noquote() << QStringLiteral("PDF CREATED: ") + path;
  return path;
}
