#pragma once

#include <QObject>

// The process-wide request to focus the SKU input of the sell screen: the input listens
// to `focusRequested` and focuses itself on true. Delivery is queued (asynchronous).
class FocusPosScreen : public QObject {
  Q_OBJECT
 public:
  static FocusPosScreen& focusStream() {
    static FocusPosScreen stream;
    return stream;
  }
  void add(bool focus) { QMetaObject::invokeMethod(this, [this, focus] { Q_EMIT focusRequested(focus); }, Qt::QueuedConnection); }

 Q_SIGNALS:
  void focusRequested(bool focus);

 private:
  FocusPosScreen() = default;
};
