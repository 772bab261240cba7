/*
 * Converts `PrinterDevice` to and from JSON, and loads or saves it in a preference per slot key.
 * `fromJson` checks every key's type before reading any, and `load` gives none at whichever step
 * fails: empty text, JSON that does not parse, or an invalid device.
 */
#include "modules/pos/prints/models/printer_device.h"

#include <cmath>
#include <limits>

#include "config/preferences.h"

Json PrinterDevice::toJson() const {
  Json j = Json::object();
  j["name"] = name.toStdString();
  j["type"] = type.toStdString();
  j["address"] = address.toStdString();
  j["paperWidth"] = paperWidth;
  j["paperHeight"] = paperHeight;
  j["dpi"] = dpi;
  return j;
}

std::optional<PrinterDevice> PrinterDevice::fromJson(const Json& json) {
  if (!json.is_object()) return std::nullopt;
  for (const char* key : {"name", "type", "address"})
    if (!json.contains(key) || !json[key].is_string()) return std::nullopt;
  for (const char* key : {"paperWidth", "paperHeight", "dpi"})
    if (!json.contains(key) || !json[key].is_number()) return std::nullopt;
  PrinterDevice device;
  device.name = QString::fromStdString(json["name"].get<std::string>());
  device.type = QString::fromStdString(json["type"].get<std::string>());
  device.address = QString::fromStdString(json["address"].get<std::string>());
  device.paperWidth = json["paperWidth"].get<double>();
  device.paperHeight = json["paperHeight"].get<double>();
  // The value is truncated, then range-checked: 203.9 gives 203, 1e12 gives none, and NaN fails
  // the finiteness test.
  const double dpi = std::trunc(json["dpi"].get<double>());
  // A value the record cannot hold is no printer rather than a wrapped number.
  if (!std::isfinite(device.paperWidth) || !std::isfinite(device.paperHeight) || !std::isfinite(dpi) ||
      dpi < std::numeric_limits<int>::min() || dpi > std::numeric_limits<int>::max())
    return std::nullopt;
  device.dpi = int(dpi);
  return device;
}

namespace PrinterStorage {

std::optional<PrinterDevice> load(const QString& slotKey) {
  const QString text = Preferences::instance().text(slotKey);
  if (text.isEmpty()) return std::nullopt;
  const Json json = JsonUtil::parse(text);
  if (json.is_discarded()) return std::nullopt;
  return PrinterDevice::fromJson(json);
}

bool save(const QString& slotKey, const PrinterDevice& device) {
  return Preferences::instance().setValueChecked(slotKey, JsonUtil::dump(device.toJson()));
}

}  // namespace PrinterStorage
