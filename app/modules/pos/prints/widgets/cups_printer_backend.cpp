/*
 * Gives the printer widgets the system's print queues and the paper of one queue. queues() takes
 * Qt's list of printers and adds the device URI that libcups reports for each one, matched by
 * queue name. paper() reads a queue's default page size and the first resolution it lists. A
 * static initialiser registers the factory, so the backend is in place as soon as the library
 * loads.
 */
#include "modules/pos/prints/widgets/cups_printer_backend.h"

#include <cups/cups.h>

#include <QHash>
#include <QPageSize>
#include <QPrinterInfo>

namespace {

// Queue name -> "device-uri", as the CUPS scheduler knows them; empty when none answers.
QHash<QString, QString> deviceUris() {
  QHash<QString, QString> uris;
  cups_dest_t* dests = nullptr;
  // cupsGetDests2 allocates the destination array and returns its length, and that same count must
  // reach cupsFreeDests below.
  const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  for (int i = 0; i < count; ++i) {
    const char* uri = cupsGetOption("device-uri", dests[i].num_options, dests[i].options);
    // An entry without a name or without a device-uri option is skipped rather than stored under
    // an empty key.
    if (dests[i].name && uri) uris.insert(QString::fromUtf8(dests[i].name), QString::fromUtf8(uri));
  }
  cupsFreeDests(count, dests);
  return uris;
}

// Installed when the library loads: the printer widgets list the system's queues.
[[maybe_unused]] const bool kInstalled = [] {
  PrinterBackend::setFactory([] { return std::make_unique<CupsPrinterBackend>(); });
  return true;
}();

}  // namespace

QList<PrinterQueue> CupsPrinterBackend::queues() {
  QList<PrinterQueue> list;
  const QHash<QString, QString> uris = deviceUris();
  for (const QPrinterInfo& info : QPrinterInfo::availablePrinters())
    list << PrinterQueue{info.printerName(), uris.value(info.printerName())};
  return list;
}

PrinterPaper CupsPrinterBackend::paper(const QString& queueName) {
  const QPrinterInfo info = QPrinterInfo::printerInfo(queueName);
  // An unknown queue name throws instead of returning a zero-sized paper.
  if (info.isNull()) throw PrinterError(QStringLiteral("Cannot open printer: ") + queueName);
  PrinterPaper paper;
  const QSizeF size = info.defaultPageSize().size(QPageSize::Millimeter);
  paper.widthMm = size.width();
  paper.heightMm = size.height();
  const QList<int> resolutions = info.supportedResolutions();
  // A queue that reports no resolution gets dpi 0, and otherwise the first listed value is used.
  paper.dpi = resolutions.isEmpty() ? 0 : resolutions.first();
  return paper;
}
