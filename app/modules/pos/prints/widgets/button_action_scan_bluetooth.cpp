/*
 * Scans for Bluetooth LE printers for one printer slot. The constructor loads the known printers
 * and the slot's stored printer, and wires the button to scan. Each scan drops the listed
 * Bluetooth printers, replaces any running discovery agent with a new one and starts a single-shot
 * timer of kListenMs. stopListening, reached from the timer, an agent error, a new scan or
 * destruction, detaches and disposes of the agent, and agent_ being a QPointer lets the handlers
 * check that it is still there.
 */
#include "modules/pos/prints/widgets/button_action_scan_bluetooth.h"

#include <QBluetoothDeviceDiscoveryAgent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "config/translations.h"
#include "modules/pos/prints/services/printer_backend.h"
#include "ui/app_icons.h"

ButtonActionScanBluetooth::ButtonActionScanBluetooth(QString printerKey, QWidget* parent)
    : QWidget(parent), printerKey_(std::move(printerKey)) {
  setObjectName(QStringLiteral("buttonActionScanBluetooth"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  auto* title = new QLabel(translate(QStringLiteral("printer_product_label")), this);
  title->setStyleSheet(QStringLiteral("font-weight: 600; font-size: 14px;"));
  column->addWidget(title);
  button_ = new QPushButton(AppIcons::icon(AppIcon::Bluetooth, QColor(0x19, 0x76, 0xd2)), QStringLiteral("Quét Bluetooth"), this);
  button_->setObjectName(QStringLiteral("scanBluetoothButton"));
  column->addWidget(button_);
  // The widget owns the timer: listening ends with the widget at the latest.
  listenTimer_ = new QTimer(this);
  listenTimer_->setSingleShot(true);
  listenTimer_->setInterval(kListenMs);
  connect(listenTimer_, &QTimer::timeout, this, &ButtonActionScanBluetooth::stopListening);
  connect(button_, &QPushButton::clicked, this, &ButtonActionScanBluetooth::scan);
  printers_ = getPrinters();
  stored_ = PrinterStorage::load(printerKey_);
}

ButtonActionScanBluetooth::~ButtonActionScanBluetooth() { stopListening(); }

bool ButtonActionScanBluetooth::isListening() const { return listenTimer_->isActive(); }

void ButtonActionScanBluetooth::scan() {
  // Bluetooth entries from an earlier scan are removed first; USB printers stay in the list.
  printers_.removeIf([](const PrinterDevice& p) { return p.type == QLatin1String("bluetooth"); });
  rebuild();
  // A press during a running scan discards the old agent before the new one is made.
  stopListening();
  listenTimer_->start();
  agent_ = new QBluetoothDeviceDiscoveryAgent(this);
  // Whatever keeps the scan from running (no adapter, powered off, no permission) ends
  // it without a message; the list keeps the USB printers.
  connect(agent_, &QBluetoothDeviceDiscoveryAgent::errorOccurred, this, [this] { stopListening(); });
  connect(agent_, &QBluetoothDeviceDiscoveryAgent::finished, this, [this] {
    if (agent_ && agent_->discoveredDevices().isEmpty()) rebuild();
  });
  connect(agent_, &QBluetoothDeviceDiscoveryAgent::deviceDiscovered, this, [this] {
    if (agent_ && agent_->discoveredDevices().isEmpty()) rebuild();
  });
  // LowEnergyMethod limits discovery to Bluetooth LE devices.
  agent_->start(QBluetoothDeviceDiscoveryAgent::LowEnergyMethod);
}

void ButtonActionScanBluetooth::stopListening() {
  listenTimer_->stop();
  if (!agent_) return;
  QBluetoothDeviceDiscoveryAgent* agent = agent_;
  // agent_ is cleared first so a handler that still runs sees no agent; deleteLater is used
  // because this can run inside the agent's own errorOccurred emission, where deleting it at once
  // would destroy the sender mid-signal.
  agent_ = nullptr;
  agent->disconnect(this);
  if (agent->isActive()) agent->stop();
  agent->deleteLater();
}

// Only schedules a repaint; the list itself is not rebuilt here.
void ButtonActionScanBluetooth::rebuild() { update(); }
