#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>
#include <optional>

#include "modules/pos/prints/models/printer_device.h"

class QBluetoothDeviceDiscoveryAgent;
class QPushButton;
class QTimer;

// The Bluetooth scan button of a printer slot: a press drops the "bluetooth" printers
// from its own list and scans for Bluetooth LE devices for 4 seconds. A scan stores
// nothing; no adapter, a powered-off one or a refused permission end it silently.
class ButtonActionScanBluetooth : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kListenMs = 4000;

  explicit ButtonActionScanBluetooth(QString printerKey, QWidget* parent = nullptr);
  ~ButtonActionScanBluetooth() override;

  const QList<PrinterDevice>& printers() const { return printers_; }
  // Tests put printers of their own in the list.
  void setPrinters(QList<PrinterDevice> printers) { printers_ = std::move(printers); }
  QPushButton* scanButton() const { return button_; }
  bool isListening() const;
  QTimer* listenTimer() const { return listenTimer_; }

  void scan();
  void stopListening();

 private:
  void rebuild();

  QString printerKey_;
  QList<PrinterDevice> printers_;
  std::optional<PrinterDevice> stored_;
  QPushButton* button_;
  QTimer* listenTimer_;
  QPointer<QBluetoothDeviceDiscoveryAgent> agent_;
};
