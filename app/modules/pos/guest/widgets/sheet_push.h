#pragma once

#include <QFuture>
#include <QString>
#include <QVariant>
#include <QVariantMap>

class QWidget;

namespace GuestSheets {

// Pushes a route from a widget that may sit in a bottom sheet. The sheet lies over the
// whole window, so it steps aside while the pushed screen is shown and comes back, as it
// was, when that screen closes. The future gives what the screen popped with, once the sheet
// is back.
QFuture<QVariant> pushFrom(QWidget* from, const QString& route, const QVariantMap& arguments = {});

}  // namespace GuestSheets
