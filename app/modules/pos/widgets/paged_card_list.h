#pragma once

#include <QList>
#include <QScrollArea>
#include <functional>

class QVBoxLayout;

// The scrolling column of a paged list screen: its cards, then, while more pages exist,
// a trailing entry. Once that entry is laid out near the view, or the view is scrolled to
// within kNearEndPx of the end, it asks for the next page (`onLoadMore`), at most once
// per frame and only while the owner says `canLoadMore`.
class PagedCardList : public QScrollArea {
  Q_OBJECT
 public:
  static constexpr int kNearEndPx = 100;

  explicit PagedCardList(QWidget* parent = nullptr);

  std::function<bool()> canLoadMore;
  std::function<void()> onLoadMore;

  QWidget* content() const { return box_; }
  QWidget* pagingEntry() const { return pagingEntry_; }
  // Removes (and deletes) every card.
  void clearCards();
  // Adds a card (parented to content()) before the trailing entry.
  void appendCard(QWidget* card);
  // The trailing entry is shown while `hasMore`; its spinner while `loading`.
  void setPaging(bool hasMore, bool loading);
  // Asks for the next page after the current frame, when the end is near.
  void maybeLoadMore();

 private:
  QWidget* box_;
  QVBoxLayout* list_;
  QWidget* pagingEntry_;
  QList<QWidget*> cards_;
  bool queued_ = false;
};
