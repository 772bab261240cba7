#pragma once

// The system's print queues for tests, fed from JSON:
//   [{"name": "Tem", "port": "usb://Zebra/ZD220", "width": 100, "height": 150, "dpi": 203},
//    {"name": "Broken", "port": "USB002", "fail": "Cannot open printer: Broken"}]
// Install it with `FakePrinterBackend::install(json)`; the guard puts the previous
// backend factory back in effect when it goes.

#include <memory>

#include "config/json.h"
#include "modules/pos/prints/services/printer_backend.h"

class FakePrinterBackend : public PrinterBackend {
 public:
  explicit FakePrinterBackend(Json queues) : queues_(std::move(queues)) {}

  QList<PrinterQueue> queues() override {
    QList<PrinterQueue> list;
    for (const Json& q : queues_) list << PrinterQueue{JsonUtil::text(q, "name"), JsonUtil::text(q, "port")};
    return list;
  }
  PrinterPaper paper(const QString& queueName) override {
    for (const Json& q : queues_) {
      if (JsonUtil::text(q, "name") != queueName) continue;
      if (q.contains("fail")) throw PrinterError(JsonUtil::text(q, "fail"));
      return {JsonUtil::number(q, "width"), JsonUtil::number(q, "height"), int(JsonUtil::number(q, "dpi"))};
    }
    throw PrinterError(QStringLiteral("Cannot open printer: ") + queueName);
  }

  struct Guard {
    ~Guard() { PrinterBackend::setCurrent(nullptr); }
  };
  [[nodiscard]] static std::unique_ptr<Guard> install(const char* json) {
    PrinterBackend::setCurrent(std::make_unique<FakePrinterBackend>(Json::parse(json)));
    return std::make_unique<Guard>();
  }

 private:
  Json queues_;
};
