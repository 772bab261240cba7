#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

#include "config/async.h"
#include "modules/pos/products/models/product_model.h"

// The till's search results as a list model. Every search runs on a worker thread with
// a read-only connection of its own, so the window never waits for it: the worker reads
// the ordered ids of every match and fills the first page; further pages are filled, on
// the worker too, as the view asks for them (fetchMore). The newest search wins: an
// answer for an older text, or a page of an older search, is dropped when it arrives.
class DatabaseReaderThread;

class SellSearchModel : public QAbstractListModel {
  Q_OBJECT
 public:
  enum Role {
    DetailRole = Qt::UserRole + 1,  // the second line: price, stock and unit, or the variant count
    OutOfStockRole,                 // every variant out of stock (or none): drawn red and dimmed
  };
  static constexpr int kPageSize = 30;

  // Runs a read on a worker's connection (a DatabaseReaderThread); tests hold answers back.
  using Reader = std::function<NotifyFuture(std::function<QVariant(QSqlDatabase&)>)>;

  explicit SellSearchModel(QObject* parent = nullptr);
  void setReader(Reader reader) { reader_ = std::move(reader); }

  // Starts the search for `text` and keeps the rows shown until its answer arrives.
  // Empty text (or text without a word) empties the list at once.
  void search(const QString& text);
  // Empties the list and drops every answer still on its way.
  void clear();

  // The rows filled so far, in the till's order.
  const QList<ProductModel>& rows() const { return rows_; }
  const ProductModel& at(int row) const { return rows_.at(row); }
  // Every match of the answer shown, and how many of them have been read in full so far.
  int matchCount() const { return int(ids_.size()); }
  int fetchedCount() const { return int(fetched_); }
  // A search or a page is on its way.
  bool isBusy() const { return searching_ || fetching_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;

  // The second line of a result row.
  static QString detailText(const ProductModel& product);

  // The product `productId` filled as a result row is (variants, their stock, the unit
  // name), read at once on the window's connection: a recognised code is sold as a tap
  // on its row would sell it, without waiting for the search's worker. `data` holds the
  // ProductModel; "product_not_found" when it is gone, "find_sku_error" with the detail
  // when the read fails.
  static NotifyBack productForSale(qint64 productId);

 Q_SIGNALS:
  // The answer to the latest search is in (also when it found nothing or failed).
  void answered();

 private:
  void startGeneration();

  Reader reader_;
  DatabaseReaderThread* readerThread_ = nullptr;
  // Bumped by every search and clear; a worker stops early when its search is no longer
  // the latest, and an answer of another generation is dropped.
  quint64 generation_ = 0;
  std::shared_ptr<std::atomic<quint64>> latest_ = std::make_shared<std::atomic<quint64>>(0);
  QList<qint64> ids_;        // every match, in order
  qsizetype fetched_ = 0;    // ids_ read in full so far
  QList<ProductModel> rows_;
  bool searching_ = false;
  bool fetching_ = false;
};
