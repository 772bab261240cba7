#pragma once

#include <QFuture>
#include <QPromise>
#include <QStringList>
#include <memory>

#include "config/json.h"
#include "config/view_model.h"

namespace mobiles {

// Reads the properties of an attached iPhone with `ideviceinfo -k <name>`, one
// property at a time.
class IphoneViewmodel : public ViewModel {
  Q_OBJECT
 public:
  explicit IphoneViewmodel(QObject* parent = nullptr) : ViewModel(parent) {}

  // The properties read, in this order.
  static const QStringList& keys();
  // The libraries the reader needs. Debian's package brings them; kept as a record of
  // what an installation must provide.
  static const QStringList& dllFiles();

  // Property name -> text, in the order of `keys()` (a property the phone did not give is
  // an empty text; one whose run failed "Error: ..."); {"error": text} when the reader
  // is not installed.
  QFuture<Json> getDeviceInfo();
  // The reader to run; empty with `error` when it is not installed.
  QString prepareTool(QString* error = nullptr) const;

 private:
  using Promise = std::shared_ptr<QPromise<Json>>;
  void readKey(const Promise& promise, const QString& tool, std::shared_ptr<Json> info, int index);
};

}  // namespace mobiles
