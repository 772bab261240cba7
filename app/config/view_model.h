#pragma once

#include <QObject>
#include <QPointer>

// Base of every view model: an observable object with a busy flag.
//
//   class ListProductViewModel : public ViewModel {
//     NotifyBack loadDatas() {
//       BusyGuard busy(this);             // isLoading() true now, false on every way out
//       ...                               // work; call safeNotify() after changing state
//       return NotifyBack::ok("success");
//     }
//   };
//
// Screens connect to `changed()` and redraw what watches the view model. The route's
// scope calls `dispose()` when the route is removed: from then on `safeNotify()` is
// silent, so an operation that finishes after its screen has gone touches nothing.
// For asynchronous work, keep the guard alive in the continuation:
//   auto busy = std::make_shared<BusyGuard>(this);
//   return future.then(this, [this, busy](NotifyBack r) { ...; return r; });
class ViewModel : public QObject {
  Q_OBJECT
 public:
  explicit ViewModel(QObject* parent = nullptr) : QObject(parent) {}

  bool isLoading() const { return loading_; }
  bool isDisposed() const { return disposed_; }

  // Emits `changed()` unless the view model has been disposed.
  void safeNotify() {
    if (!disposed_) Q_EMIT changed();
  }
  // Sets the busy flag and notifies (silently after disposal).
  void setLoading(bool loading) {
    loading_ = loading;
    safeNotify();
  }
  // Called once by the route's scope when the route goes. Subclasses that hold work of
  // their own (timers, processes) override it and call the base.
  virtual void dispose() { disposed_ = true; }

 Q_SIGNALS:
  void changed();

 private:
  bool loading_ = false;
  bool disposed_ = false;
};

// Sets the view model busy for its own lifetime; clears the flag on destruction unless
// the view model is gone by then. Move-only.
class BusyGuard {
 public:
  explicit BusyGuard(ViewModel* viewModel) : viewModel_(viewModel) {
    if (viewModel_) viewModel_->setLoading(true);
  }
  ~BusyGuard() {
    if (viewModel_) viewModel_->setLoading(false);
  }
  BusyGuard(BusyGuard&& other) noexcept : viewModel_(other.viewModel_) { other.viewModel_ = nullptr; }
  BusyGuard(const BusyGuard&) = delete;
  BusyGuard& operator=(const BusyGuard&) = delete;
  BusyGuard& operator=(BusyGuard&&) = delete;

 private:
  QPointer<ViewModel> viewModel_;
};
