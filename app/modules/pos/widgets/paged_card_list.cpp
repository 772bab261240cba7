#include "modules/pos/widgets/paged_card_list.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "config/translations.h"
#include "modules/pos/widgets/expandable_card.h"
#include "modules/pos/widgets/list_parts.h"
#include "ui/busy_indicator.h"

namespace {
constexpr int kSpacing = 8;
}

PagedCardList::PagedCardList(QWidget* parent) : QScrollArea(parent) {
  setWidgetResizable(true);
  setFrameShape(QFrame::NoFrame);
  box_ = new QWidget(this);
  column_ = new QVBoxLayout(box_);
  column_->setContentsMargins(12, 4, 12, 12);
  column_->setSpacing(kSpacing);
  pagingEntry_ = new QWidget(box_);
  pagingEntry_->setObjectName(QStringLiteral("pagingEntry"));
  auto* row = new QHBoxLayout(pagingEntry_);
  row->addStretch();
  spinner_ = new BusyIndicator(24, 2.5, QColor(0x21, 0x96, 0xf3), pagingEntry_);
  row->addWidget(spinner_);
  row->addStretch();
  column_->addWidget(pagingEntry_);
  pagingEntry_->hide();
  empty_ = new QLabel(translate(QStringLiteral("no_data")), box_);
  empty_->setObjectName(QStringLiteral("emptyLabel"));
  empty_->setAlignment(Qt::AlignCenter);
  QPalette grey = empty_->palette();
  grey.setColor(QPalette::WindowText, QColor(0x75, 0x75, 0x75));
  empty_->setPalette(grey);
  empty_->setContentsMargins(0, 24, 0, 24);
  empty_->hide();
  column_->addWidget(empty_);
  column_->addStretch();
  setWidget(box_);
  // A timer, not a queued call: queued calls posted while posted events are being sent
  // run in the same pass, so the window would not get its turn between two batches.
  batchTimer_ = new QTimer(this);
  batchTimer_->setSingleShot(true);
  batchTimer_->setInterval(0);
  connect(batchTimer_, &QTimer::timeout, this, [this] {
    buildCards();
    setPaging(hasMore_, loading_);
  });
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
    if (value >= verticalScrollBar()->maximum() - kNearEndPx) maybeLoadMore();
  });
}

void PagedCardList::setRows(Rows rows) { rows_ = std::move(rows); }

void PagedCardList::setSelection(ListSelection* selection, std::function<ListSelection::Ids(int)> idsOf) {
  selection_ = selection;
  idsOf_ = std::move(idsOf);
}

void PagedCardList::setEmptyText(const QString& text) { empty_->setText(text); }

void PagedCardList::toggle(int index) {
  if (!selection_ || !idsOf_ || !rows_.count || index < 0 || index >= rows_.count()) return;
  const ListSelection::Ids ids = idsOf_(index);
  selection_->toggle(ids.first, ids.second);
  refreshSelection();
}

void PagedCardList::startSelecting() {
  if (!selection_) return;
  selection_->startSelecting();
  refreshSelection();
}

void PagedCardList::selectAll() {
  if (!selection_ || !idsOf_ || !rows_.count) return;
  QList<ListSelection::Ids> ids;
  const int n = rows_.count();
  ids.reserve(n);
  for (int i = 0; i < n; ++i) ids << idsOf_(i);
  selection_->selectAll(ids);
  refreshSelection();
}

void PagedCardList::clearSelection() {
  if (!selection_) return;
  selection_->clear();
  refreshSelection();
}

void PagedCardList::refreshSelection() {
  if (!selection_) return;
  if (selection_->isSelectionMode != shownSelectionMode_) rebuild();
  else markSelection();
  Q_EMIT selectionChanged();
}

void PagedCardList::markSelection() {
  if (!selection_ || !idsOf_ || !rows_.count) return;
  const int n = qMin(int(rowWidgets_.size()), rows_.count());
  for (int i = 0; i < n; ++i) {
    auto* card = qobject_cast<ExpandableCard*>(rowWidgets_[i]);
    if (!card) continue;
    const bool selected = selection_->isSelected(idsOf_(i).first);
    card->setSelected(selected);
    if (auto* check = card->findChild<QCheckBox*>(QStringLiteral("selectCheckBox"))) check->setChecked(selected);
  }
}

void PagedCardList::sync(int page, bool loading, bool hasMore) {
  QList<qint64> keys;
  const int n = rows_.count ? rows_.count() : 0;
  keys.reserve(n);
  for (int i = 0; i < n; ++i) keys << rows_.key(i);
  hasMore_ = hasMore;
  loading_ = loading;
  switch (ListParts::changeOf(shownKeys_, keys, page, rebuildAsked_, loading)) {
    case ListParts::Change::rebuild:
      if (!loading) rebuildAsked_ = false;
      rebuild();
      break;
    case ListParts::Change::append:
      appendRows(int(shownKeys_.size()));
      break;
    case ListParts::Change::none:
      break;
  }
  if (!loading) synced_ = true;
  setPaging(hasMore, loading);
}

void PagedCardList::rebuild() {
  clearCards();
  shownSelectionMode_ = isSelecting();
  appendRows(0);
  setPaging(hasMore_, loading_);
  Q_EMIT rebuilt();
}

void PagedCardList::appendRows(int from) {
  if (!rows_.count || !rows_.build) return;
  const int n = rows_.count();
  for (int i = from; i < n; ++i) shownKeys_ << rows_.key(i);
  buildCards();
}

void PagedCardList::buildCards() {
  // A further page (or batch) goes into a page box of its own.
  page_ = nullptr;
  const int from = int(rowWidgets_.size());
  const int taken = int(qMin(shownKeys_.size(), qsizetype(rows_.count ? rows_.count() : 0)));
  const int to = cardsPerTurn_ > 0 ? qMin(taken, from + cardsPerTurn_) : taken;
  for (int i = from; i < to; ++i) {
    if (rows_.headingBefore)
      if (QWidget* heading = rows_.headingBefore(i)) {
        addToPage(heading);
        headings_ << heading;
      }
    QWidget* row = rows_.build(i);
    if (auto* card = qobject_cast<ExpandableCard*>(row)) {
      if (rows_.expanded) card->setExpanded(*rows_.expanded(i), false);
      if (selection_ && idsOf_) card->setSelected(selection_->isSelected(idsOf_(i).first));
      wire(card);
      cards_ << card;
    }
    addToPage(row);
    rowWidgets_ << row;
  }
  // The page box shows once with all its cards: a card shown into a box already on screen
  // lays out the box and its parents again, once per card.
  if (page_) page_->show();
  if (to < taken) batchTimer_->start();
}

void PagedCardList::wire(ExpandableCard* card) {
  connect(card, &ExpandableCard::tapped, this, [this, card] {
    const int i = int(rowWidgets_.indexOf(card));
    if (i < 0 || !rows_.count || i >= rows_.count()) return;
    if (rows_.tap && rows_.tap(i)) return;
    if (isSelecting()) return toggle(i);
    if (!rows_.expanded) return;
    bool* open = rows_.expanded(i);
    *open = !*open;
    card->setExpanded(*open);
  });
  connect(card, &ExpandableCard::longPressed, this, [this, card] {
    const int i = int(rowWidgets_.indexOf(card));
    if (i >= 0) toggle(i);
  });
}

ExpandableCard* PagedCardList::cardOf(qint64 key) const {
  const qsizetype i = shownKeys_.indexOf(key);
  return i >= 0 && i < rowWidgets_.size() ? qobject_cast<ExpandableCard*>(rowWidgets_[i]) : nullptr;
}

int PagedCardList::cardTop(const QWidget* card) const { return card ? card->mapTo(box_, QPoint(0, 0)).y() : 0; }

void PagedCardList::clearCards() {
  // A card may be the one whose tap asked for this: the pages leave the list now and are
  // deleted once the event is over.
  for (QWidget* page : pages_) {
    page->hide();
    page->setParent(nullptr);
    page->deleteLater();
  }
  batchTimer_->stop();
  pages_.clear();
  page_ = nullptr;
  pageColumn_ = nullptr;
  cards_.clear();
  rowWidgets_.clear();
  headings_.clear();
  shownKeys_.clear();
}

void PagedCardList::appendCard(QWidget* card) {
  addToPage(card);
  page_->show();
}

void PagedCardList::addToPage(QWidget* card) {
  if (!page_) {
    page_ = new QWidget(box_);
    page_->setObjectName(QStringLiteral("cardPage"));
    pageColumn_ = new QVBoxLayout(page_);
    pageColumn_->setContentsMargins(0, 0, 0, 0);
    pageColumn_->setSpacing(kSpacing);
    column_->insertWidget(int(pages_.size()), page_);
    pages_ << page_;
  }
  card->setParent(page_);
  pageColumn_->addWidget(card);
  // Shown now, not after the event loop: the paging entry measures the list once the
  // page box shows.
  card->show();
}

void PagedCardList::setPaging(bool hasMore, bool loading) {
  hasMore_ = hasMore;
  loading_ = loading;
  if (!loading) loadAsked_ = false;
  // The entry shows while more pages exist, and as the busy state while a load runs.
  pagingEntry_->setVisible(hasMore || loading);
  spinner_->setVisible(loading);
  empty_->setVisible(synced_ && !empty_->text().isEmpty() && cards_.isEmpty() && !hasMore && !loading);
  // Size the column to all its cards now: left to the next layout pass, the scroll area
  // may squeeze a long first page into the view. Only the newest page box is laid out
  // anew; the others keep their size.
  column_->activate();
  box_->resize(viewport()->width(), qMax(viewport()->height(), box_->minimumSizeHint().height()));
  if (hasMore && !loading) maybeLoadMore();
}

bool PagedCardList::endInView() const {
  // The column's own height (the scroll area may not have resized it yet) tells where the
  // entry at its end stands.
  const int entryTop = box_->sizeHint().height() - pagingEntry_->sizeHint().height() - column_->contentsMargins().bottom();
  const int viewBottom = verticalScrollBar()->value() + viewport()->height();
  return entryTop <= viewBottom + kNearEndPx;
}

void PagedCardList::maybeLoadMore() {
  if (queued_) return;
  queued_ = true;
  QTimer::singleShot(0, this, [this] {
    queued_ = false;
    if (loadAsked_ || !hasMore_ || !allBuilt() || !canLoadMore || !onLoadMore || !canLoadMore()) return;
    // A list that is not shown (a tab behind another, a window not yet open) waits: it
    // looks again when it is shown.
    if (!isVisible() || !endInView()) return;
    loadAsked_ = true;
    onLoadMore();
  });
}

void PagedCardList::showEvent(QShowEvent* event) {
  QScrollArea::showEvent(event);
  if (hasMore_ && !loading_) maybeLoadMore();
}

void PagedCardList::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  if (hasMore_ && !loading_) maybeLoadMore();
}
