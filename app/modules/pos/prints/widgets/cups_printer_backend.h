#pragma once

#include "modules/pos/prints/services/printer_backend.h"

// The system's print queues through CUPS: Qt PrintSupport lists them with their default
// paper and resolution, and libcups gives each queue's "device-uri", so a queue on
// "usb://…" passes the USB test and a network queue does not. Installed as the program's
// printer backend when the application library loads.
class CupsPrinterBackend : public PrinterBackend {
 public:
  QList<PrinterQueue> queues() override;
  PrinterPaper paper(const QString& queueName) override;
};
