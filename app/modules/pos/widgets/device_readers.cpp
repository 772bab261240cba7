#include "modules/pos/widgets/device_readers.h"

#include <QFutureWatcher>

#include "modules/mobiles/viewmodels/iphone_viewmodel.h"
#include "modules/mobiles/viewmodels/read_info_viewmodel.h"

namespace DeviceReaders {
namespace {

Factory& factory() {
  static Factory f;
  return f;
}

// The view model lives until its reading has finished, however it finishes.
template <typename ViewModelT>
QFuture<Json> readOnce() {
  auto* viewModel = new ViewModelT;
  QFuture<Json> future = viewModel->getDeviceInfo();
  auto* watcher = new QFutureWatcher<Json>(viewModel);
  QObject::connect(watcher, &QFutureWatcher<Json>::finished, viewModel, &QObject::deleteLater);
  watcher->setFuture(future);
  return future;
}

}  // namespace

Reader reader(Kind kind) {
  if (factory()) return factory()(kind);
  if (kind == Kind::Android) return [] { return readOnce<mobiles::ReadInfoViewmodel>(); };
  return [] { return readOnce<mobiles::IphoneViewmodel>(); };
}

void setFactory(Factory f) { factory() = std::move(f); }

}  // namespace DeviceReaders
