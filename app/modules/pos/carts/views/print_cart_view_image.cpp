#include "modules/pos/carts/views/print_cart_view_image.h"

#include <QSaveFile>
#include <QtMath>

#include "config/app_setting_helper.h"
#include "modules/pos/carts/viewmodels/print_document_builders.h"
#include "modules/pos/carts/views/print_cart_view.h"
#include "ui/pdf_kit.h"

namespace {

constexpr double kMargin = 16;
constexpr double kPadding = 12;
constexpr double kGap = 16;
constexpr double kTotalsWidth = 250;
constexpr int kMaxNameLength = 80;
// Light compression: the picture is mostly white and stays small, and deflating it hard
// would cost far more than drawing it.
constexpr int kPngQuality = 80;

// The picture's own widths: an 80-wide discount column narrows the quantity to 40.
PrintCartView::ReceiptTable pictureTable(const InvoiceConfig& config, const QList<CartItemModel>& lines) {
  return PrintCartView::lineTable(config, lines, {80, config.showDiscountColumn ? 40.0 : 80.0, false});
}

QString buildReceiptImage(const CartModel& cart, const InvoiceConfig& config,
                          const std::optional<GuestModel>& customer, const QList<CartItemModel>& lines) {
  if (!cart.id || *cart.id == 0) throw PdfError("the sale has no local id");
  const QString path = PdfKit::documentsDir() + QLatin1Char('/') + PrintCartViewImage::fileName(*cart.id, customer);
  // Everything on the picture is black, white or grey: one channel instead of four makes
  // the file a quarter of the size and its encoding that much faster.
  const QImage image = PrintCartViewImage::render(cart, config, lines).convertToFormat(QImage::Format_Grayscale8);
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG", kPngQuality) || !file.commit())
    throw PdfError("picture cannot be written: " + path.toStdString() + " (" + file.errorString().toStdString() + ")");
  return path;
}

const bool installed = [] {
  PrintDocumentBuilders::instance().receiptImage = buildReceiptImage;
  return true;
}();

}  // namespace

namespace PrintCartViewImage {

QString fileName(qint64 cartId, const std::optional<GuestModel>& customer) {
  QString folded = customer ? AppSettingHelper::createSearchSlug(customer->name) : QString();
  QString safe;
  for (const QChar c : folded) {
    const bool forbidden = c.category() == QChar::Other_Control || QStringLiteral("/\\:*?\"<>|").contains(c);
    safe += forbidden ? QLatin1Char('_') : c;
  }
  safe = safe.left(kMaxNameLength).trimmed();
  if (safe.isEmpty()) safe = QStringLiteral("no_guest");
  return QStringLiteral("invoice_%1_%2.png").arg(cartId).arg(safe);
}

QImage render(const CartModel& cart, const InvoiceConfig& config, const QList<CartItemModel>& lines) {
  PdfKit::loadFonts();
  const double inner = kWidth - 2 * kMargin - 2 * kPadding;
  const PrintCartView::ReceiptTable content = pictureTable(config, lines);
  PdfTableStyle style;
  style.headerBackground = QColor(238, 238, 238);
  style.ruleWidth = 0.5;  // one device pixel
  const PdfTable table(content.columns, inner, style);
  const PdfRow& head = content.head;
  const QList<PdfRow>& rows = content.rows;
  const QList<PdfKit::TotalsRow> totals = PrintCartView::totalsRows(cart);

  // Measure on a small picture of the same density, then draw on one of the full height.
  QImage probe(1, 1, QImage::Format_ARGB32_Premultiplied);
  auto setDensity = [](QImage& image) {
    // 72 dots per inch: a font of 10 is 10 logical pixels high, as on the PDF.
    image.setDotsPerMeterX(2835);
    image.setDotsPerMeterY(2835);
    image.setDevicePixelRatio(kPixelRatio);
  };
  setDensity(probe);
  QList<double> heights;
  double height;
  {
    QPainter measure(&probe);
    const double headHeight = table.rowHeight(measure, head);
    double tableHeight = headHeight;
    for (const PdfRow& row : rows) tableHeight += heights.emplace_back(table.rowHeight(measure, row));
    heights.prepend(headHeight);
    height = 2 * kMargin + 2 * kPadding + tableHeight + kGap + PdfKit::totalsBoxHeight(measure, totals);
  }

  QImage image(qRound(kWidth * kPixelRatio), qCeil(height * kPixelRatio), QImage::Format_RGB32);
  setDensity(image);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setPen(QPen(PdfKit::frameGrey(), 1));
  p.drawRect(QRectF(kMargin, kMargin, kWidth - 2 * kMargin, height - 2 * kMargin));
  double y = kMargin + kPadding;
  const double x = kMargin + kPadding;
  table.drawRow(p, QPointF(x, y), head, heights[0], true);
  y += heights[0];
  for (qsizetype i = 0; i < rows.size(); ++i) {
    table.drawRow(p, QPointF(x, y), rows[i], heights[i + 1], false);
    y += heights[i + 1];
  }
  y += kGap;
  PdfKit::drawTotalsBox(p, QPointF(x + inner - kTotalsWidth, y), kTotalsWidth, totals);
  p.end();
  return image;
}

QString buildImage(const CartModel& cart, const InvoiceConfig& config, const std::optional<GuestModel>& customer,
                   const QList<CartItemModel>& lines) {
  return buildReceiptImage(cart, config, customer, lines);
}

}  // namespace PrintCartViewImage
