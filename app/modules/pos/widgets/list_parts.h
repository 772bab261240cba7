#pragma once

#include <QFuture>
#include <QList>
#include <QVariant>
#include <functional>

class QFrame;
class QWidget;

// Small pieces the list screens share beside their PagedCardList.
namespace ListParts {

// The thin line between the left icon bar and the screen's column.
QFrame* verticalDivider(QWidget* parent);

// What a list of shown rows (by key) must do after its view model notified: nothing, add
// the rows of a further page, or build every card anew (a first page, or a reload the
// screen asked for once the load is over).
enum class Change { none, append, rebuild };
Change changeOf(const QList<qint64>& shown, const QList<qint64>& now, int page, bool rebuildAsked, bool loading);

// The answer of an editing screen pushed from a list: a NotifyBack is shown on `screen`
// (while it is shown) and a true status calls `reload`; no value, or another one, does
// nothing.
void onEditResult(QWidget* screen, const QFuture<QVariant>& pushed, const std::function<void()>& reload);

}  // namespace ListParts
