#pragma once

#include <QFuture>
#include <QPromise>
#include <QStringList>
#include <memory>

#include "config/json.h"
#include "config/view_model.h"

namespace mobiles {

// Reads the properties of an Android phone attached over USB with our read-info script
// (`cmd_read_info.sh`, which prints one JSON object). Up to five attempts, three
// seconds apart; every step is written to `logs`.
class ReadInfoViewmodel : public ViewModel {
  Q_OBJECT
 public:
  static constexpr int kAttempts = 5;
  static constexpr int kPauseMs = 3000;

  explicit ReadInfoViewmodel(QObject* parent = nullptr) : ViewModel(parent) {}

  // The progress lines of the last reading.
  QStringList logs;

  // Property name -> value, in the order the phone reported them; empty when no phone
  // answered.
  QFuture<Json> getDeviceInfo();
  // A fresh copy of the read-info script in a new private folder; empty with `error`
  // when the shipped script is missing or cannot be copied.
  QString prepareBatFile(QString* error = nullptr);
  // The reading as texts for display, in the same order: "status" and "timestamp" left
  // out, memory sizes in GB, an unknown battery health named, model codes named.
  static Json formatDeviceInfo(const Json& info);

 private:
  using Promise = std::shared_ptr<QPromise<Json>>;
  void attempt(const Promise& promise, const QString& script, int n);
  void finish(const Promise& promise, Json result);
  void addLog(const QString& line) { logs << line; }
};

}  // namespace mobiles
