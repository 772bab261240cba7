#include "modules/pos/carts/viewmodels/cart_item_view_model.h"

#include <QDebug>

#include "config/database_reader.h"

CartItemViewModel::CartItemViewModel(QObject* parent) : ViewModel(parent) {
  // One reader thread for the screen's pages, started with the first: its connection stays
  // open and warm between pages, and the requests run there in the order made.
  reader_ = [this](std::function<QVariant(QSqlDatabase&)> work) {
    if (!readerThread_) readerThread_ = new DatabaseReaderThread(this);
    return readerThread_->run(std::move(work));
  };
}

NotifyFuture CartItemViewModel::read(const QString& text, int pageNumber, quint64 generation) {
  latest_->store(generation);
  if (!busy_) busy_ = std::make_shared<BusyGuard>(this);
  // Built here: whether the line index is ready belongs to this thread's connection.
  const CartItemModel::PageQuery query = CartItemModel::pageQuery(text, pageNumber);
  return reader_([query, generation, latest = latest_](QSqlDatabase& db) -> QVariant {
    // A newer request was made while this one waited: its own read answers.
    if (latest->load() != generation) return {};
    QList<CartItemModel> lines;
    for (const QVariantMap& row : DatabaseReader::select(db, query.sql, query.args))
      lines.append(CartItemModel::fromMap(row));
    return QVariant::fromValue(lines);
  });
}

NotifyFuture CartItemViewModel::loadDatas(const QString& newKeyword) {
  keyword = newKeyword;
  const quint64 generation = ++generation_;
  return read(keyword, 1, generation).then(this, [this, generation](const NotifyBack& result) {
    if (generation != generation_) return NotifyBack::fail(QStringLiteral("superseded"));
    page = 1;
    if (result.status) {
      items = result.data.value<QList<CartItemModel>>();
      hasMore = items.size() == pageSize;
    } else {
      qDebug().noquote() << "❌ Lỗi loadDatas: " + result.message;
      items.clear();
      hasMore = false;
    }
    busy_.reset();  // notifies: the screen shows the new lines
    return result;
  });
}

NotifyFuture CartItemViewModel::loadMore() {
  if (isLoading()) return readyNotify(NotifyBack::fail(QStringLiteral("busy")));
  if (!hasMore) return readyNotify(NotifyBack::fail(QStringLiteral("no_more")));
  const quint64 generation = ++generation_;
  return read(keyword, page + 1, generation).then(this, [this, generation](const NotifyBack& result) {
    if (generation != generation_) return NotifyBack::fail(QStringLiteral("superseded"));
    if (result.status) {
      const QList<CartItemModel> next = result.data.value<QList<CartItemModel>>();
      if (next.isEmpty()) {
        hasMore = false;
      } else {
        items += next;
        ++page;
        hasMore = next.size() == pageSize;
      }
    } else {
      qDebug().noquote() << "❌ Lỗi loadMoreData: " + result.message;
      hasMore = false;
    }
    busy_.reset();
    return result;
  });
}
