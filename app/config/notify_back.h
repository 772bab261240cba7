#pragma once

#include <QString>
#include <QVariant>

// The outcome of an operation as screens receive it. `message` is a translation key
// or a plain text; `data` carries an optional payload (a status code, a decoded answer,
// a saved record's id, an error text); `catchError` is a detail shown under the message.
// Absent values are null QVariant / null QString.
struct NotifyBack {
  bool status = false;
  QString message;
  QVariant data;
  QString catchError;

  static NotifyBack ok(const QString& message, const QVariant& data = {}) {
    return NotifyBack{true, message, data, {}};
  }
  static NotifyBack fail(const QString& message, const QString& catchError = {},
                         const QVariant& data = {}) {
    return NotifyBack{false, message, data, catchError};
  }
};

Q_DECLARE_METATYPE(NotifyBack)
