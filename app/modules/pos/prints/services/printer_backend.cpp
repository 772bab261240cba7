/*
 * Keeps one process-wide `PrinterBackend`, built on first use by an installable factory, with
 * `NoPrinters` as the fallback. `getPrinters` lists the backend's queues and turns each queue with
 * a USB port into a `PrinterDevice` with its paper. A failure to list gives no printers; a failure
 * on one queue is logged and only that queue is skipped.
 */
#include "modules/pos/prints/services/printer_backend.h"

#include <QDebug>

namespace {

// Fallback backend: it lists no queues and throws for any paper request.
class NoPrinters : public PrinterBackend {
 public:
  QList<PrinterQueue> queues() override { return {}; }
  PrinterPaper paper(const QString& queueName) override {
    throw PrinterError(QStringLiteral("Cannot open printer: ") + queueName);
  }
};

std::function<std::unique_ptr<PrinterBackend>()>& factory() {
  static std::function<std::unique_ptr<PrinterBackend>()> f;
  return f;
}

std::unique_ptr<PrinterBackend>& made() {
  static std::unique_ptr<PrinterBackend> backend;
  return backend;
}

}  // namespace

PrinterBackend& PrinterBackend::current() {
  // The factory runs only when nothing is cached; a factory that is missing or returns null leads
  // to `NoPrinters`.
  if (!made()) made() = factory() ? factory()() : nullptr;
  if (!made()) made() = std::make_unique<NoPrinters>();
  return *made();
}

void PrinterBackend::setFactory(std::function<std::unique_ptr<PrinterBackend>()> f) {
  factory() = std::move(f);
  // Drops the cached backend, so the next `current()` uses the new factory.
  made().reset();
}

// Passing null makes the next `current()` build again from the factory.
void PrinterBackend::setCurrent(std::unique_ptr<PrinterBackend> backend) { made() = std::move(backend); }

PrinterPaper getPrinterPaperSize(const QString& queueName) {
  PrinterPaper paper = PrinterBackend::current().paper(queueName);
  // A side that is non-positive or NaN zeroes both: 80 × 0 becomes 0 × 0, and the dpi is kept.
  if (!(paper.widthMm > 0 && paper.heightMm > 0)) paper.widthMm = paper.heightMm = 0;
  return paper;
}

QList<PrinterDevice> getPrinters() {
  QList<PrinterDevice> printers;
  QList<PrinterQueue> queues;
  try {
    queues = PrinterBackend::current().queues();
  } catch (const std::exception& e) {
    qDebug().noquote() << "Cannot list printers:" << e.what();
    return printers;
  }
  for (const PrinterQueue& queue : queues) {
    // A case-insensitive substring test: a port "USB001" is kept, and a network port is skipped.
    if (!queue.port.toLower().contains(QLatin1String("usb"))) continue;
    try {
      const PrinterPaper paper = getPrinterPaperSize(queue.name);
      printers << PrinterDevice{queue.name, QStringLiteral("usb"), queue.port, paper.widthMm, paper.heightMm, paper.dpi};
      qDebug().noquote() << QStringLiteral("Printer: %1 | %2 x %3 mm | DPI: %4")
                                .arg(queue.name)
                                .arg(paper.widthMm)
                                .arg(paper.heightMm)
                                .arg(paper.dpi);
    } catch (const std::exception& e) {
      qDebug().noquote() << QStringLiteral("Cannot read config of ") + queue.name + QStringLiteral(": ") +
                                QString::fromUtf8(e.what());
    }
  }
  return printers;
}
