/*
 * Backs the till's search list. search() builds the keyword clause on this thread, then hands a
 * read to the lazily started reader thread, which returns every matching id in order plus the
 * first kPageSize products. fetchMore() fills later slices of ids_ the same way as the view
 * scrolls. generation_ on this thread and latest_, shared with the worker, tie each answer to the
 * search that asked for it. Workers quit early, and callbacks return without touching the model,
 * once a newer search or clear has begun.
 */
#include "modules/pos/pos/viewmodels/sell_search_model.h"

#include <QDebug>

#include "config/database_helper.h"
#include "config/database_reader.h"
#include "config/format_helpers.h"
#include "config/translations.h"
#include "modules/pos/pos/services/sell_search.h"
#include "modules/pos/products/models/keyword_search_clause.h"

SellSearchModel::SellSearchModel(QObject* parent) : QAbstractListModel(parent) {
  // One reader thread for the till's searches, started with the first: its connection stays
  // open and warm between keystrokes, and the searches queue there in the order typed.
  reader_ = [this](std::function<QVariant(QSqlDatabase&)> read) {
    if (!readerThread_) readerThread_ = new DatabaseReaderThread(this);
    return readerThread_->run(std::move(read));
  };
}

// Older answers are dropped by their callbacks before those callbacks reset the busy flags, so the
// flags are reset here; a stale fetching_ would otherwise block fetchMore for good.
void SellSearchModel::startGeneration() {
  latest_->store(++generation_);
  searching_ = false;
  fetching_ = false;
}

void SellSearchModel::clear() {
  startGeneration();
  // Resets only when something is shown, so clearing an empty list sends the view no reset.
  if (!rows_.isEmpty() || !ids_.isEmpty()) {
    beginResetModel();
    ids_.clear();
    rows_.clear();
    fetched_ = 0;
    endResetModel();
  }
}

void SellSearchModel::search(const QString& text) {
  // Built here: the clause reads the database helper's state, which belongs to this thread.
  const KeywordClause clause = productKeywordClause(text, QStringLiteral("p."));
  if (clause.isEmpty()) {
    clear();
    Q_EMIT answered();
    return;
  }
  startGeneration();
  searching_ = true;
  const quint64 generation = generation_;
  const auto latest = latest_;
  // Only copies reach the worker: the clause, the generation number and the shared counter, never
  // this model.
  reader_([clause, generation, latest](QSqlDatabase& db) -> QVariant {
    // A newer text was typed while this one waited: its own search fills the rows.
    if (latest->load() != generation) return {};
    const QList<qint64> ids = SellSearch::orderedMatches(db, clause);
    // Checked again after the costly match query, so a superseded search also skips filling its
    // first page.
    if (latest->load() != generation) return {};
    const QList<ProductModel> first = SellSearch::enrich(db, ids.mid(0, kPageSize));
    return QVariantList{QVariant::fromValue(ids), QVariant::fromValue(first)};
  }).then(this, [this, generation](const NotifyBack& result) {
    if (generation != generation_) return;  // an older text's answer
    searching_ = false;
    if (!result.status) {
      // The rows of the previous text stay, as after any failed search.
      qWarning().noquote() << "Till search failed:" << result.message;
      Q_EMIT answered();
      return;
    }
    // The worker packs the ids and the first page; fetched_ counts ids handed out, e.g. 75 matches
    // give 30, then 60, then 75 after two fetchMore calls.
    const QVariantList parts = result.data.toList();
    beginResetModel();
    ids_ = parts.value(0).value<QList<qint64>>();
    rows_ = parts.value(1).value<QList<ProductModel>>();
    fetched_ = qMin<qsizetype>(kPageSize, ids_.size());
    endResetModel();
    Q_EMIT answered();
  });
}

int SellSearchModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

QVariant SellSearchModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rows_.size()) return {};
  const ProductModel& product = rows_.at(index.row());
  switch (role) {
    case Qt::DisplayRole:
      return product.name;
    case DetailRole:
      return detailText(product);
    case OutOfStockRole:
      return isAllVariantsOutOfStock(product);
    default:
      return {};
  }
}

bool SellSearchModel::canFetchMore(const QModelIndex& parent) const {
  return !parent.isValid() && fetched_ < ids_.size();
}

void SellSearchModel::fetchMore(const QModelIndex& parent) {
  // Only one page is on its way at a time, and none while a search is pending, since that search's
  // answer replaces ids_.
  if (parent.isValid() || fetching_ || searching_ || fetched_ >= ids_.size()) return;
  fetching_ = true;
  const QList<qint64> page = ids_.mid(fetched_, kPageSize);
  const quint64 generation = generation_;
  reader_([page](QSqlDatabase& db) -> QVariant { return QVariant::fromValue(SellSearch::enrich(db, page)); })
      .then(this, [this, generation, count = page.size()](const NotifyBack& result) {
        if (generation != generation_) return;  // a page of an older search
        fetching_ = false;
        if (!result.status) {
          qWarning().noquote() << "Till search page failed:" << result.message;
          return;  // the next scroll to the end asks again
        }
        const QList<ProductModel> products = result.data.value<QList<ProductModel>>();
        // Advances by the ids asked for, not the products returned: products deleted since the
        // search drop out, so rows_ can be shorter than fetched_.
        fetched_ += count;
        if (!products.isEmpty()) {
          beginInsertRows({}, int(rows_.size()), int(rows_.size() + products.size() - 1));
          rows_.append(products);
          endInsertRows();
        } else if (canFetchMore({})) {
          fetchMore({});  // every product of the page was deleted meanwhile: no row asks for the next
        }
      });
}

QString SellSearchModel::detailText(const ProductModel& product) {
  const QString unit = product.unitName.value_or(QString());
  // With one variant, shows its price, the stock and the unit; with several, shows the translated
  // total with the variant count, adding the out-of-stock note when all are out.
  if (product.variants.size() == 1)
    return formatMoney(product.variants.first().price) + QLatin1Char(' ') +
           QString::number(product.stockQuantity.value_or(0)) + QLatin1Char(' ') + unit;
  const QString count = translate(QStringLiteral("total")) + QLatin1Char(' ') + QString::number(product.variants.size());
  if (isAllVariantsOutOfStock(product))
    return count + QLatin1Char(' ') + translate(QStringLiteral("variant")) + QStringLiteral(" (") +
           translate(QStringLiteral("out_of_stock")) + QLatin1Char(')');
  return count + QLatin1Char(' ') + unit;
}

NotifyBack SellSearchModel::productForSale(qint64 productId) {
  try {
    QSqlDatabase db = DatabaseHelper::instance().database();
    // The same enrich step as the result rows, so a scanned product carries what a tapped row
    // would; an empty list means the id no longer exists.
    const QList<ProductModel> found = SellSearch::enrich(db, {productId});
    if (found.isEmpty()) return NotifyBack::fail(QStringLiteral("product_not_found"));
    return NotifyBack::ok(QStringLiteral("success"), QVariant::fromValue(found.first()));
  } catch (const std::exception& e) {
    return NotifyBack::fail(QStringLiteral("find_sku_error"), QString::fromUtf8(e.what()));
  }
}
