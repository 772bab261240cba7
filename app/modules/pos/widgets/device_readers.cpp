/*
 * Builds the phone readers and runs a list of them one after another. `reader()` hands out the
 * test factory's reader when one is set, and otherwise a reader that makes a fresh view model for
 * each call. `readInTurn` starts a shared promise and `readFrom` walks the list by index, waiting
 * on a watcher owned by the context before moving to the next reader; the promise finishes only
 * after the last index.
 */
#include "modules/pos/widgets/device_readers.h"

#include <QFutureWatcher>
#include <QPromise>
#include <memory>

#include "modules/mobiles/viewmodels/iphone_viewmodel.h"
#include "modules/mobiles/viewmodels/read_info_viewmodel.h"

namespace DeviceReaders {
namespace {

// A function-local static, so the factory exists from its first use and `setFactory` and `reader`
// always share the same one.
Factory& factory() {
  static Factory f;
  return f;
}

// The view model lives until its reading has finished, however it finishes.
template <typename ViewModelT>
QFuture<Json> readOnce() {
  auto* viewModel = new ViewModelT;
  QFuture<Json> future = viewModel->getDeviceInfo();
  // The view model has no parent; the watcher is its child, so deleting the view model on
  // `finished` also removes the watcher.
  auto* watcher = new QFutureWatcher<Json>(viewModel);
  QObject::connect(watcher, &QFutureWatcher<Json>::finished, viewModel, &QObject::deleteLater);
  watcher->setFuture(future);
  return future;
}

}  // namespace

Reader reader(Kind kind) {
  // A non-empty factory takes precedence over the real readers.
  if (factory()) return factory()(kind);
  if (kind == Kind::Android) return [] { return readOnce<mobiles::ReadInfoViewmodel>(); };
  return [] { return readOnce<mobiles::IphoneViewmodel>(); };
}

void setFactory(Factory f) { factory() = std::move(f); }

namespace {
using Done = std::shared_ptr<QPromise<void>>;

void readFrom(QObject* context, QList<Reader> readers, int index, std::function<void(const Json&)> onMap, Done done) {
  // Ends the chain past the last index; an empty list finishes the future at once.
  if (index >= readers.size()) return done->finish();
  QFuture<Json> reading;
  try {
    reading = readers[index]();
  } catch (...) {
    // A reader that throws while starting is skipped, and the next index runs.
    return readFrom(context, readers, index + 1, onMap, done);
  }
  // The watcher belongs to the context: if that goes, the chain stops and `done` is
  // released unfinished (its future then reads as cancelled).
  auto* watcher = new QFutureWatcher<Json>(context);
  QObject::connect(watcher, &QFutureWatcher<Json>::finished, context, [=] {
    watcher->deleteLater();
    try {
      // `result()` rethrows an exception the reading stored; that exception, like one from
      // `onMap`, is swallowed so the chain goes on.
      const Json map = reading.result();
      if (map.is_object() && !map.empty()) onMap(map);
    } catch (...) {
    }
    // The next reader starts only after this one has finished, never in parallel.
    readFrom(context, readers, index + 1, onMap, done);
  });
  watcher->setFuture(reading);
}
}  // namespace

QFuture<void> readInTurn(QObject* context, QList<Reader> readers, std::function<void(const Json&)> onMap) {
  // Shared so that every step's lambda keeps the same promise alive; `start()` makes the future
  // read as running until `finish()`.
  auto done = std::make_shared<QPromise<void>>();
  done->start();
  QFuture<void> future = done->future();
  readFrom(context, std::move(readers), 0, std::move(onMap), done);
  return future;
}

}  // namespace DeviceReaders
