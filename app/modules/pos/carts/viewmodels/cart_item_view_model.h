#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

#include "config/async.h"
#include "config/view_model.h"
#include "modules/pos/carts/models/cart_item_model.h"

class DatabaseReaderThread;

// The pages of sale lines of the line search: 100 lines a page, newest first. Pages are
// read on a worker thread with a read-only connection of its own (a keyword that no index
// can narrow tests every line, which takes a while on a large shop), so the window never
// waits for them. The newest request wins: the answer of an older keyword, or a page of
// an older search, is dropped when it arrives. The view model is busy until the answer of
// its newest request is in.
class CartItemViewModel : public ViewModel {
  Q_OBJECT

 public:
  // Runs a read on a worker's connection (a DatabaseReaderThread); tests hold answers back.
  using Reader = std::function<NotifyFuture(std::function<QVariant(QSqlDatabase&)>)>;

  explicit CartItemViewModel(QObject* parent = nullptr);
  void setReader(Reader reader) { reader_ = std::move(reader); }

  bool hasMore = true;
  int page = 1;
  int pageSize = CartItemModel::kPageSize;
  QList<CartItemModel> items;
  QString keyword;

  // First page for the keyword, replacing the lines shown once it is in; a request still
  // on its way is dropped. A failed read empties the list. The future gives the answer
  // ("superseded" for a request that a newer one replaced).
  NotifyFuture loadDatas(const QString& keyword);
  // Next page with the stored keyword; nothing while loading or after the last page.
  NotifyFuture loadMore();

 private:
  // Reads page `page` of `keyword` for the request numbered `generation`.
  NotifyFuture read(const QString& keyword, int page, quint64 generation);

  Reader reader_;
  DatabaseReaderThread* readerThread_ = nullptr;
  // Bumped by every request; an answer of another number is dropped.
  quint64 generation_ = 0;
  std::shared_ptr<std::atomic<quint64>> latest_ = std::make_shared<std::atomic<quint64>>(0);
  // Held from the first request until the newest one's answer is in.
  std::shared_ptr<BusyGuard> busy_;
};
