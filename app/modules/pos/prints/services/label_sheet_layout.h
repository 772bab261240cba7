#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <stdexcept>

#include "config/json.h"
#include "modules/pos/prints/models/print_template_model.h"
#include "modules/pos/prints/models/printer_device.h"

// The label sheet without its drawing: the checks, the grid of labels on the label
// printer's paper and the lines each label shows. Lengths are millimetres.

// A label sheet that cannot be made; the text is what the shop keeper is told.
class LabelSheetError : public std::runtime_error {
 public:
  explicit LabelSheetError(const QString& message) : std::runtime_error(message.toStdString()) {}
  QString text() const { return QString::fromStdString(what()); }
};

// One label placed on a page: its data map and its top-left corner.
struct PrintItemPosition {
  QVariantMap item;
  double x = 0;
  double y = 0;
};
using PrintPage = QList<PrintItemPosition>;

// How many labels of one size fit on the paper.
struct LabelGrid {
  int columns = 0;
  int rows = 0;
};

// One line of text of a label, ready to draw.
struct LabelLine {
  QString text;
  double fontSize = 10;
  bool bold = false;
  Qt::AlignmentFlag align = Qt::AlignHCenter;
};

namespace LabelSheetLayout {

constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr double kInnerMarginMm = 2.0;
constexpr double kBorderPoints = 0.5;

// Columns ⌊W / w⌋ and rows ⌊H / h⌋, whatever numbers are stored. Throws "Invalid label
// size" for a missing, zero or negative label side and "Label size is larger than paper
// size" when fewer than one column or row fits (also a paper of 0 × 0).
LabelGrid gridFor(const PrinterDevice& printer, const PrintTemplateModel& tpl);
// The labels in pages of columns × rows, filling each row from left to right.
QList<PrintPage> buildPrintPages(const QList<QVariantMap>& labels, const PrinterDevice& printer,
                                 const PrintTemplateModel& tpl);

// The elements in drawing order: by "priority", smallest first (missing or not a number
// counts as 999), equal priorities in their list order.
QList<Json> orderedElements(const Json& elements);
// The text of one element kind for one label; none for an unknown kind or a value the
// label lacks. The price goes through `formatPrice`.
std::optional<QString> elementText(const QVariantMap& label, const QString& type,
                                   const std::function<QString(double)>& formatPrice);
// The lines one label shows with this template, top to bottom: visible elements only
// ("visible" exactly true), upper case only for "uppercase" exactly true.
QList<LabelLine> labelLines(const QVariantMap& label, const PrintTemplateModel& tpl,
                            const std::function<QString(double)>& formatPrice);

}  // namespace LabelSheetLayout
