#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>

#include "modules/pos/prints/models/printer_device.h"

// A print queue as the system lists it.
struct PrinterQueue {
  QString name;
  QString port;  // the queue's device address ("usb://…", "socket://…", "USB001")
};

// The paper and resolution of one queue.
struct PrinterPaper {
  double widthMm = 0;
  double heightMm = 0;
  int dpi = 0;  // 0 when the queue does not say
};

// A queue whose settings cannot be read; the text names the queue.
class PrinterError : public std::runtime_error {
 public:
  explicit PrinterError(const QString& message) : std::runtime_error(message.toStdString()) {}
  QString text() const { return QString::fromStdString(what()); }
};

// What the program needs of the system's print spooler: the queues and the paper of
// one queue. Nothing is ever sent to a printer. The UI library installs the system's
// backend (it needs a GUI application); tests install a fake.
class PrinterBackend {
 public:
  virtual ~PrinterBackend() = default;
  // Every queue in the system's order; an empty list when the system gives none.
  virtual QList<PrinterQueue> queues() = 0;
  // Throws PrinterError when the queue cannot be read.
  virtual PrinterPaper paper(const QString& queueName) = 0;

  // The installed backend, made by the installed factory on first use; none installed
  // gives a backend without queues.
  static PrinterBackend& current();
  // Replaces the factory and drops the backend made by the previous one.
  static void setFactory(std::function<std::unique_ptr<PrinterBackend>()> factory);
  // Uses this backend until the next call (tests); null goes back to the factory.
  static void setCurrent(std::unique_ptr<PrinterBackend> backend);
};

// The printers attached through a USB port, with their paper: queues whose port holds
// "usb" in any case. A queue whose paper cannot be read is left out with the debug line
// "Cannot read config of <name>: <error>"; each listed one writes "Printer: …".
// Synchronous; never fails.
QList<PrinterDevice> getPrinters();
// The paper size of one queue; a side of 0 or less gives 0 × 0. Throws PrinterError.
PrinterPaper getPrinterPaperSize(const QString& queueName);
