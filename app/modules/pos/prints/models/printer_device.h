#pragma once

#include <QString>
#include <optional>

#include "config/json.h"

// A printer the shop chose for one slot: one found among the system's print queues
// ("usb") or by a Bluetooth scan ("bluetooth"). Kept as JSON in a preference per slot.
struct PrinterDevice {
  QString name;
  QString type;     // "usb" or "bluetooth"
  QString address;  // for "usb" the queue's port (its device address)
  double paperWidth = 0;   // millimetres, 0 when the queue gives none
  double paperHeight = 0;  // millimetres, 0 when the queue gives none
  int dpi = 0;

  // Exactly the keys "name", "type", "address", "paperWidth", "paperHeight" and "dpi".
  Json toJson() const;
  // Any number is accepted for the three numeric keys (the dpi is cut to a whole
  // number); a missing key, a key of another type or a number out of range gives none.
  static std::optional<PrinterDevice> fromJson(const Json& json);

  // A stored and a listed printer are the same when their type and address match; the
  // name and the paper are not compared.
  bool isSamePrinter(const PrinterDevice& other) const { return type == other.type && address == other.address; }
  bool operator==(const PrinterDevice&) const = default;
};

// The two printer slots, each a preference holding one PrinterDevice as JSON text.
namespace PrinterStorage {
inline const QString kProductLabel = QStringLiteral("printer_for_product_label");
inline const QString kSale = QStringLiteral("printer_for_sale");

// The printer of a slot; none when the preference is absent, empty, not JSON or not a
// printer.
std::optional<PrinterDevice> load(const QString& slotKey);
// Writes the device's JSON text into the slot, replacing what was there. False when the
// preference could not be written.
bool save(const QString& slotKey, const PrinterDevice& device);
}  // namespace PrinterStorage
