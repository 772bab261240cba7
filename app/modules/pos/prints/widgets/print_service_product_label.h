#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <QVariantMap>

#include "modules/pos/prints/services/label_sheet_layout.h"

class QIODevice;

// The label sheet: the labels laid out on the label printer's paper with the default
// template of a type, written as the PDF "<appSupportDir>/print/product_label.pdf". The
// file is only written; nothing is sent to a printer.
class PrintServiceProductLabel {
 public:
  // Returns the written file's path. Throws LabelSheetError, in this order, for no
  // default template ("Print template not found"), no label printer ("No printer
  // configured"), a bad label size, and no label at all; a file that cannot be written
  // throws std::runtime_error. Nothing is written on failure.
  static QString createPrintPreview(const QList<QVariantMap>& labels, const QString& type);

  // Draws the pages as one PDF document of the printer's paper into `device`.
  static void writeDocument(QIODevice* device, const QList<PrintPage>& pages, const PrinterDevice& printer,
                            const PrintTemplateModel& tpl);
  // The price as the label prints it.
  static QString priceText(double price);
};
