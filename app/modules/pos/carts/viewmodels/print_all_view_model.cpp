#include "modules/pos/carts/viewmodels/print_all_view_model.h"

#include <QDebug>
#include <QException>
#include <QHash>
#include <QPromise>
#include <QTimer>
#include <memory>
#include <stdexcept>

#include "config/database_reader.h"
#include "config/period_condition.h"
#include "config/settings_cache.h"
#include "config/system_opener.h"
#include "modules/pos/carts/models/cart_ledger.h"
#include "modules/pos/carts/viewmodels/print_document_builders.h"
#include "modules/pos/invoices/models/invoice_config.h"

namespace {
// The lines of a period's ledger and the total of its sales, as the worker hands them on.
struct Ledger {
  QList<CartItemModel> lines;
  double total = 0;
};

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
  PeriodFilter period;
  period.date = date;
  period.month = month;
  period.year = year;
  if (fromDate && toDate) {
    period.fromDate = QDateTime(*fromDate, QTime(0, 0)).toString(Qt::ISODate);
    period.toDate = QDateTime(*toDate, QTime(0, 0)).toString(Qt::ISODate);
  }
  // A month of a large shop is hundreds of thousands of lines: they are read and put in
  // order on a worker with its own connection, and the document is drawn on a worker too.
  NotifyFuture read = DatabaseReader::run([period](QSqlDatabase& db) -> QVariant {
    Ledger ledger;
    for (CartModel& cart : CartLedger::read(db, period)) {
      ledger.total += cart.finalTotal;
      for (CartItemModel& line : cart.items) {
        line.createdAt = cart.createdAt;
        ledger.lines << std::move(line);
      }
    }
    return QVariant::fromValue(std::move(ledger));
  });
  return read
      .then(this,
            [this, busy](const NotifyBack& result) mutable {
              const auto failed = [&busy](const QString& error) {
                qDebug().noquote().nospace() << "❌ loadDatas error: " << error;
                busy.reset();
                return readyNotify(NotifyBack::fail(QStringLiteral("print_error"), error));
              };
              // A failing query fails here rather than reading as a period without revenue.
              if (!result.status) return failed(result.message);
              const Ledger ledger = result.data.value<Ledger>();
              try {
                return printCartItems(ledger.lines, ledger.total).then(this, [busy](const NotifyBack& r) { return r; });
              } catch (const std::exception& e) {
                return failed(QString::fromUtf8(e.what()));
              }
            })
      .unwrap();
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
