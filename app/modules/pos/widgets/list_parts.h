#pragma once

#include <QColor>
#include <QFuture>
#include <QList>
#include <QVariant>
#include <functional>

#include "modules/pos/widgets/expandable_card.h"
#include "ui/app_icons.h"

class PagedCardList;
class QFrame;
class QToolButton;
class QWidget;

// Small pieces the paged list screens (stock list, stock history) share.
namespace ListParts {

// A compact icon button with its translated key as tooltip.
QToolButton* iconButton(AppIcon icon, const QColor& color, const QString& tooltipKey, const char* name, QWidget* parent);
// The thin line between the left icon bar and the screen's column.
QFrame* verticalDivider(QWidget* parent);

// What a list of shown rows (by key) must do after its view model notified: nothing, add
// the rows of a further page, or build every card anew (a first page, or a reload the
// screen asked for once the load is over).
enum class Change { none, append, rebuild };
Change changeOf(const QList<qint64>& shown, const QList<qint64>& now, int page, bool rebuildAsked, bool loading);
// Applies changeOf to a paged list after its view model notified (`rebuild` or `append`
// from the first new row), clears `rebuildAsked` once a rebuild ran after the load, and
// shows the list's paging entry.
void syncCards(PagedCardList* list, const QList<qint64>& shown, const QList<qint64>& now, int page, bool loading,
               bool hasMore, bool& rebuildAsked, const std::function<void()>& rebuild,
               const std::function<void(int from)>& append);

// Card `i` of `cards` selected or not: its background and its check box.
void markSelected(const QList<ExpandableCard*>& cards, const std::function<bool(int index)>& isSelected);

// A tap opens or closes the card's row (`isExpanded`), or in selection mode toggles it;
// a long press toggles it. `rows` and `cards` are the screen's own lists.
template <typename Row>
void connectCard(QObject* owner, ExpandableCard* card, const QList<ExpandableCard*>& cards, QList<Row>& rows,
                 const std::function<bool()>& selecting, const std::function<void(int index)>& toggle) {
  QObject::connect(card, &ExpandableCard::tapped, owner, [card, &cards, &rows, selecting, toggle] {
    const int i = int(cards.indexOf(card));
    if (i < 0 || i >= rows.size()) return;
    if (selecting()) return toggle(i);
    rows[i].isExpanded = !rows[i].isExpanded;
    card->setExpanded(rows[i].isExpanded);
  });
  QObject::connect(card, &ExpandableCard::longPressed, owner, [card, &cards, &rows, toggle] {
    const int i = int(cards.indexOf(card));
    if (i >= 0 && i < rows.size()) toggle(i);
  });
}

// The answer of an editing screen pushed from a list: a NotifyBack is shown on `screen`
// (while it is shown) and a true status calls `reload`; no value, or another one, does
// nothing.
void onEditResult(QWidget* screen, const QFuture<QVariant>& pushed, const std::function<void()>& reload);

}  // namespace ListParts
