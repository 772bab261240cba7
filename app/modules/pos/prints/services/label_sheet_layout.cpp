/*
 * Lays out label sheets without drawing them. `gridFor` checks the template and the paper and
 * counts how many labels fit. `buildPrintPages` places labels on pages by that grid. `labelLines`
 * turns a template's elements into a label's text lines, taking their order from `orderedElements`
 * and their text from `elementText`.
 */
#include "modules/pos/prints/services/label_sheet_layout.h"

#include <QDebug>
#include <algorithm>
#include <cmath>

namespace LabelSheetLayout {

LabelGrid gridFor(const PrinterDevice& printer, const PrintTemplateModel& tpl) {
  // Checked before dividing, so the divisor is never zero or negative.
  if (!tpl.width || !tpl.height || *tpl.width <= 0 || *tpl.height <= 0)
    throw LabelSheetError(QStringLiteral("Invalid label size"));
  // Worked out in floating point and bounded before the cast: a stored paper of any size
  // (negative, huge, not finite) gives a clear refusal, never a wrapped count.
  const double columns = std::floor(printer.paperWidth / double(*tpl.width));
  const double rows = std::floor(printer.paperHeight / double(*tpl.height));
  // The negated tests also refuse NaN: a NaN paper width gives NaN columns, and !(NaN >= 1) is
  // true. Paper 100 wide with labels 30 wide gives 3 columns; labels 120 wide give 0 and throw.
  if (!(columns >= 1) || !(rows >= 1)) throw LabelSheetError(QStringLiteral("Label size is larger than paper size"));
  constexpr double kMaxSide = 100000;  // far beyond any paper: 100 m of 1 mm labels
  return {int(std::min(columns, kMaxSide)), int(std::min(rows, kMaxSide))};
}

QList<PrintPage> buildPrintPages(const QList<QVariantMap>& labels, const PrinterDevice& printer,
                                 const PrintTemplateModel& tpl) {
  const LabelGrid grid = gridFor(printer, tpl);
  // Widened before multiplying: the capped 100000 × 100000 would overflow an int.
  const qint64 perPage = qint64(grid.columns) * grid.rows;
  const double w = double(*tpl.width), h = double(*tpl.height);
  QList<PrintPage> pages;
  for (qsizetype i = 0; i < labels.size(); ++i) {
    // With 3 columns × 2 rows and labels 30 × 20, label 7 has m = 1 on the second page at x 30, y
    // 0; label 5 sits at x 60, y 20.
    const qint64 m = i % perPage;
    // A new page starts at each multiple of `perPage`; no labels give no pages.
    if (m == 0) pages.append(PrintPage());
    pages.last().append({labels.at(i), double(m % grid.columns) * w, double(m / grid.columns) * h});
  }
  return pages;
}

QList<Json> orderedElements(const Json& elements) {
  QList<Json> list;
  if (!elements.is_array()) return list;
  for (const Json& e : elements) list << e;
  const auto priority = [](const Json& e) {
    // Elements that are not objects also count as 999; `std::stable_sort` keeps equal priorities
    // in their list order.
    if (e.is_object() && e.contains("priority") && e["priority"].is_number()) return e["priority"].get<double>();
    return 999.0;
  };
  std::stable_sort(list.begin(), list.end(), [&](const Json& a, const Json& b) { return priority(a) < priority(b); });
  return list;
}

std::optional<QString> elementText(const QVariantMap& label, const QString& type,
                                   const std::function<QString(double)>& formatPrice) {
  const auto textOf = [&](const char* key) -> std::optional<QString> {
    const QVariant v = label.value(QLatin1String(key));
    // A missing or null value gives none, so `labelLines` skips the element.
    if (!v.isValid() || v.isNull()) return std::nullopt;
    return v.toString();
  };
  if (type == QLatin1String("title")) return textOf("productName");
  if (type == QLatin1String("variant")) return textOf("variantName");
  if (type == QLatin1String("sku")) return textOf("sku");
  if (type == QLatin1String("description")) return textOf("description");
  if (type == QLatin1String("price")) {
    const QVariant v = label.value(QStringLiteral("price"));
    bool ok = false;
    const double price = v.toDouble(&ok);
    // A price that does not convert, such as "abc", or is not finite gives none.
    if (!ok || !std::isfinite(price)) return std::nullopt;
    return formatPrice(price);
  }
  return std::nullopt;
}

QList<LabelLine> labelLines(const QVariantMap& label, const PrintTemplateModel& tpl,
                            const std::function<QString(double)>& formatPrice) {
  QList<LabelLine> lines;
  const std::optional<Json> elements = tpl.elements();
  if (!elements) return lines;
  for (const Json& e : orderedElements(*elements)) {
    if (!e.is_object()) continue;
    const QString type = JsonUtil::text(e, "type");
    // Only a boolean true shows the element; the string "true" or the number 1 is skipped and
    // logged.
    if (!(e.contains("visible") && e["visible"].is_boolean() && e["visible"].get<bool>())) {
      qDebug().noquote() << QStringLiteral(" ") + type + QStringLiteral(" -- SKIP: visible != true ");
      continue;
    }
    const std::optional<QString> text = elementText(label, type, formatPrice);
    // An empty text is skipped as well, so no blank line is drawn.
    if (!text || text->isEmpty()) continue;
    LabelLine line;
    const bool upper = e.contains("uppercase") && e["uppercase"].is_boolean() && e["uppercase"].get<bool>();
    line.text = upper ? text->toUpper() : *text;
    if (e.contains("fontSize") && e["fontSize"].is_number()) {
      const double size = e["fontSize"].get<double>();
      // A non-positive or non-finite size keeps the default of 10.
      if (std::isfinite(size) && size > 0) line.fontSize = size;
    }
    line.bold = e.contains("fontWeight") && e["fontWeight"] == "bold";
    const QString align = JsonUtil::text(e, "align");
    // A missing or unknown "align" centres the line.
    line.align = align == QLatin1String("left")    ? Qt::AlignLeft
                 : align == QLatin1String("right") ? Qt::AlignRight
                                                   : Qt::AlignHCenter;
    lines << line;
  }
  return lines;
}

}  // namespace LabelSheetLayout
