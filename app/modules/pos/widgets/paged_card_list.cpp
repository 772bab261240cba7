#include "modules/pos/widgets/paged_card_list.h"

#include <QHBoxLayout>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "ui/busy_indicator.h"

PagedCardList::PagedCardList(QWidget* parent) : QScrollArea(parent) {
  setWidgetResizable(true);
  setFrameShape(QFrame::NoFrame);
  box_ = new QWidget(this);
  list_ = new QVBoxLayout(box_);
  list_->setContentsMargins(12, 4, 12, 12);
  list_->setSpacing(8);
  pagingEntry_ = new QWidget(box_);
  pagingEntry_->setObjectName(QStringLiteral("pagingEntry"));
  auto* row = new QHBoxLayout(pagingEntry_);
  row->addStretch();
  row->addWidget(new BusyIndicator(24, 2.5, QColor(0x21, 0x96, 0xf3), pagingEntry_));
  row->addStretch();
  list_->addWidget(pagingEntry_);
  list_->addStretch();
  setWidget(box_);
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
    if (value >= verticalScrollBar()->maximum() - kNearEndPx) maybeLoadMore();
  });
}

void PagedCardList::clearCards() {
  for (QWidget* card : cards_) delete card;
  cards_.clear();
}

void PagedCardList::appendCard(QWidget* card) {
  card->setParent(box_);
  list_->insertWidget(list_->indexOf(pagingEntry_), card);
  card->show();  // at once, not after the event loop: the paging entry measures the list
  cards_ << card;
}

void PagedCardList::setPaging(bool hasMore, bool loading) {
  pagingEntry_->setVisible(hasMore);
  // Size the column to all its cards now: left to the next layout pass, the scroll
  // area may squeeze a long first page into the view.
  list_->activate();
  box_->resize(viewport()->width(), qMax(viewport()->height(), box_->minimumSizeHint().height()));
  for (QWidget* child : pagingEntry_->findChildren<QWidget*>()) child->setVisible(loading);
  if (hasMore && !loading) maybeLoadMore();
}

void PagedCardList::maybeLoadMore() {
  if (queued_) return;
  queued_ = true;
  QTimer::singleShot(0, this, [this] {
    queued_ = false;
    if (pagingEntry_->isHidden() || !canLoadMore || !canLoadMore() || !onLoadMore) return;
    // The list's own height (the scroll area may not have resized it yet) tells where the
    // entry at its end stands; an entry far below the view waits for the scroll.
    const int entryTop = box_->sizeHint().height() - pagingEntry_->sizeHint().height() - list_->contentsMargins().bottom();
    const int viewBottom = verticalScrollBar()->value() + viewport()->height();
    if (isVisible() && entryTop > viewBottom + kNearEndPx) return;
    onLoadMore();
  });
}
