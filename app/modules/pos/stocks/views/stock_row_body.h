#pragma once

#include <QString>
#include <QVariantMap>
#include <functional>

class QToolButton;
class QWidget;

namespace stocks {

// Opens a route and reloads the list once it answers (the screen's own rule).
using OpenForResult = std::function<void(const QString& route, const QVariantMap& arguments)>;

// The opened part of a stock row and of a stock history row: the product's id, then
// "edit product", the caller's own button (made on the body by `middle`) and "edit stock".
QWidget* stockRowBody(qint64 productId, const std::function<QToolButton*(QWidget* body)>& middle,
                      const OpenForResult& open);

}  // namespace stocks
