#include "modules/pos/carts/viewmodels/print_all_view_model.h"

#include <QDebug>
#include <QException>
#include <QHash>
#include <QPromise>
#include <QTimer>
#include <memory>
#include <stdexcept>

#include "config/period_condition.h"
#include "config/settings_cache.h"
#include "config/system_opener.h"
#include "modules/pos/carts/models/cart_model.h"
#include "modules/pos/carts/viewmodels/print_document_builders.h"
#include "modules/pos/invoices/models/invoice_config.h"

namespace {
// The text of a failure that came back from a worker, where it arrives wrapped.
QString failureText(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const QUnhandledException& wrapped) {
    if (wrapped.exception()) return failureText(wrapped.exception());
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
  }
  return QStringLiteral("unknown error");
}
}  // namespace

void PrintAllViewmodel::setTimeFilter(const QString& newDate, std::optional<int> newMonth, std::optional<int> newYear) {
  date = newDate;
  month = newMonth;
  year = newYear;
  fromDate.reset();
  toDate.reset();
  startLoad();
}

void PrintAllViewmodel::setTimeFilterRange(int fromMonth, int toMonth, int newYear) {
  const QDate last(newYear, qMax(fromMonth, toMonth), 1);
  setTimeFilterDates(QDate(newYear, qMin(fromMonth, toMonth), 1), last.addDays(last.daysInMonth() - 1));
}

void PrintAllViewmodel::setTimeFilterDates(const QDate& from, const QDate& to) {
  date.clear();
  month.reset();
  year.reset();
  fromDate = from;
  toDate = to;
  startLoad();
}

void PrintAllViewmodel::startLoad() {
  // The sheet's call returns at once; the load runs from the event loop. Loads follow one
  // another: two ledgers are never written at the same time.
  auto promise = std::make_shared<QPromise<NotifyBack>>();
  promise->start();
  NotifyFuture previous = lastLoad_;
  lastLoad_ = promise->future();
  auto run = [this, promise] {
    loadDatas().then([promise](const NotifyBack& result) {
      promise->addResult(result);
      promise->finish();
    });
  };
  if (previous.isFinished()) {
    QTimer::singleShot(0, this, run);
  } else {
    previous.then(this, [run](const NotifyBack&) { run(); }).onCanceled(this, run);
  }
}

NotifyFuture PrintAllViewmodel::loadDatas() {
  auto busy = std::make_shared<BusyGuard>(this);
  try {
    PeriodFilter period;
    period.date = date;
    period.month = month;
    period.year = year;
    if (fromDate && toDate) {
      period.fromDate = QDateTime(*fromDate, QTime(0, 0)).toString(Qt::ISODate);
      period.toDate = QDateTime(*toDate, QTime(0, 0)).toString(Qt::ISODate);
    }
    // A failing query throws here rather than reading as a period without revenue.
    const QList<CartModel> carts = CartModel::getAll(period);
    double total = 0;
    QList<qint64> ids;
    for (const CartModel& cart : carts) {
      total += cart.finalTotal;
      if (cart.id && *cart.id != 0) ids << *cart.id;
    }
    QHash<qint64, QList<CartItemModel>> linesOf;
    for (CartItemModel& line : CartItemModel::getByCartIds(ids)) linesOf[line.cartId] << std::move(line);
    QList<CartItemModel> lines;
    for (const CartModel& cart : carts) {
      if (!cart.id) continue;
      for (CartItemModel& line : linesOf[*cart.id]) {
        line.createdAt = cart.createdAt;
        lines << std::move(line);
      }
    }
    return printCartItems(lines, total).then(this, [busy](const NotifyBack& result) { return result; });
  } catch (const std::exception& e) {
    qDebug().noquote().nospace() << "❌ loadDatas error: " << e.what();
    return readyNotify(NotifyBack::fail(QStringLiteral("print_error"), QString::fromUtf8(e.what())));
  }
}

NotifyFuture PrintAllViewmodel::printCartItems(const QList<CartItemModel>& lines, double total) {
  const auto& build = PrintDocumentBuilders::instance().ledger;
  if (!build) throw std::runtime_error("no document builder is installed");
  loadSettingsCache();
  return build(InvoiceConfig::ledgerFromSettings(), lines, total)
      .then(this,
            [](QFuture<QString> written) {
              QString path;
              try {
                path = written.result();
              } catch (...) {
                const QString error = failureText(std::current_exception());
                qDebug().noquote().nospace() << "❌ loadDatas error: " << error;
                return readyNotify(NotifyBack::fail(QStringLiteral("print_error"), error));
              }
              return SystemOpener::open(path).then(
                  [path] { return NotifyBack::ok(QStringLiteral("success"), path); });
            })
      .unwrap();
}
