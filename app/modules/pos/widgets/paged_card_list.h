#pragma once

#include <QList>
#include <QScrollArea>
#include <functional>
#include <type_traits>

#include "modules/pos/widgets/list_selection.h"

class ExpandableCard;
class QLabel;
class QTimer;
class QVBoxLayout;

// The one scrolling column of every list screen. It owns what the lists share: the cards
// and their order, the trailing paging entry and the load of the next page, the busy and
// the empty state, the selection marks and what a tap or a long press on a card does. A
// screen keeps what is its own: it says how many rows there are, the key of each, how a
// row's card is built, and (for a selectable list) the ids of each row.
//
// Paging: while the owner says `canLoadMore`, the next page is asked for (`onLoadMore`)
// once the list is visible and the entry at its end stands within kNearEndPx of the view.
// A hidden list (a tab not shown) never pages; it looks again when it is shown. Only one
// page is asked for until the owner reports back through `sync` or `setPaging`.
//
// Cards are appended a page at a time into a page box of their own, so a further page is
// laid out alone and the cards already shown keep their geometry.
class PagedCardList : public QScrollArea {
  Q_OBJECT
 public:
  static constexpr int kNearEndPx = 100;

  explicit PagedCardList(QWidget* parent = nullptr);

  std::function<bool()> canLoadMore;
  std::function<void()> onLoadMore;

  // The screen's rows, by index into its view model's list.
  struct Rows {
    std::function<int()> count;
    std::function<qint64(int index)> key;
    // The row's widget: an ExpandableCard (tapped, selected and opened by the list), or
    // another widget the list only shows.
    std::function<QWidget*(int index)> build;
    // The row's open flag (kept in the row so that a rebuild keeps it); none: cards do
    // not open on a tap.
    std::function<bool*(int index)> expanded;
    // A widget shown above the row's card (a day heading), or null.
    std::function<QWidget*(int index)> headingBefore;
    // A tap the row takes itself before the list acts on it (a link within the card):
    // true when it took the tap.
    std::function<bool(int index)> tap;
  };
  void setRows(Rows rows);
  // Cards built per turn of the event loop (0: a page at once). A list of long pages
  // builds them a few at a time, each batch in a page box of its own, so that no turn
  // holds the window for longer than a frame; the next page is asked for once all are built.
  void setCardsPerTurn(int cards) { cardsPerTurn_ = cards; }
  // The usual case: a view model's list of rows that carry `isExpanded`.
  template <typename Row, typename Key, typename Build>
  void setRows(QList<Row>& rows, Key key, Build build) {
    Rows r;
    r.count = [&rows] { return int(rows.size()); };
    r.key = [&rows, key](int i) { return qint64(key(rows.at(i))); };
    r.build = build;
    r.expanded = [&rows](int i) { return &rows[i].isExpanded; };
    setRows(std::move(r));
  }

  // A selectable list: the screen's selection and the ids of row `index`. A tap in
  // selection mode or a long press toggles the row; otherwise a tap opens or closes it.
  void setSelection(ListSelection* selection, std::function<ListSelection::Ids(int index)> idsOf);
  ListSelection* selection() const { return selection_; }
  bool isSelecting() const { return selection_ && selection_->isSelectionMode; }
  // Toggles row `index`, then marks the cards (built anew when selection mode changed,
  // as check boxes come and go with it).
  void toggle(int index);
  // The menu's "select" and "select_all" (the rows loaded so far), and the end of a delete.
  void startSelecting();
  void selectAll();
  void clearSelection();
  // Marks every card as selected or not (background and check box); rebuilds the cards
  // when selection mode changed since they were built.
  void refreshSelection();

  // After the view model notified: nothing, the cards of a further page, or every card
  // anew (a first page, another list, or a rebuild asked for once the load is over); then
  // the paging entry and the empty state.
  void sync(int page, bool loading, bool hasMore);
  // The next sync after the running load builds every card anew (a reload the screen
  // asked for, even when it gives the same rows).
  void rebuildAfterLoad() { rebuildAsked_ = true; }
  // Every card anew, now.
  void rebuild();

  // The rows' ExpandableCards built so far, in list order.
  const QList<ExpandableCard*>& cards() const { return cards_; }
  // Every row's widget, by row index.
  const QList<QWidget*>& rowWidgets() const { return rowWidgets_; }
  // The headings shown (rows' `headingBefore`), in list order.
  const QList<QWidget*>& headings() const { return headings_; }
  // The card of a row key shown, or null.
  ExpandableCard* cardOf(qint64 key) const;
  void markSelection();
  // A card's top within the scrolled column (cards sit in page boxes).
  int cardTop(const QWidget* card) const;

  QWidget* content() const { return box_; }
  QWidget* pagingEntry() const { return pagingEntry_; }
  QLabel* emptyLabel() const { return empty_; }
  // The text shown when the list has no row and nothing more to load ("no_data").
  void setEmptyText(const QString& text);
  // Removes (and deletes) every card.
  void clearCards();
  // Adds a card (or a heading) below the last one.
  void appendCard(QWidget* card);
  // The trailing entry is shown while `hasMore`; its spinner while `loading`.
  void setPaging(bool hasMore, bool loading);
  // Asks for the next page after the current frame, when the list is shown and its end
  // is in view.
  void maybeLoadMore();

 Q_SIGNALS:
  // After a toggle, a select, a select-all or a clear has been marked on the cards.
  void selectionChanged();
  // Every card was built anew.
  void rebuilt();

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void appendRows(int from);
  // Builds the next cards of the rows taken on (all, or a turn's batch), then sizes the list.
  void buildCards();
  bool allBuilt() const { return rowWidgets_.size() >= shownKeys_.size(); }
  // Adds a card to the newest page box (made first when none is open), not yet shown.
  void addToPage(QWidget* card);
  void wire(ExpandableCard* card);
  bool endInView() const;

  QWidget* box_;
  QVBoxLayout* column_;
  QWidget* page_ = nullptr;  // the page box cards are appended to
  QVBoxLayout* pageColumn_ = nullptr;
  QWidget* pagingEntry_;
  QWidget* spinner_;
  QLabel* empty_;
  QList<QWidget*> pages_;
  QList<ExpandableCard*> cards_;
  QList<QWidget*> rowWidgets_;
  QList<QWidget*> headings_;
  QList<qint64> shownKeys_;  // the keys of the rows taken on, built or still to build
  int cardsPerTurn_ = 0;
  QTimer* batchTimer_ = nullptr;
  Rows rows_;
  ListSelection* selection_ = nullptr;
  std::function<ListSelection::Ids(int)> idsOf_;
  bool shownSelectionMode_ = false;
  bool rebuildAsked_ = false;
  bool hasMore_ = false;
  bool loading_ = false;
  bool loadAsked_ = false;
  bool queued_ = false;
  bool synced_ = false;
};
