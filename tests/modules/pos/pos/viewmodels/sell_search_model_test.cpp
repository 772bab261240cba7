#include <QAbstractItemModelTester>
#include <QPromise>
#include <QTest>
#include <memory>

#include "config/app_setting_helper.h"
#include "config/database_helper.h"
#include "config/format_helpers.h"
#include "config/sql.h"
#include "modules/pos/pos/services/sell_search.h"
#include "modules/pos/pos/viewmodels/sell_search_model.h"
#include "support/test_env.h"
#include "support/test_registry.h"

namespace {

// `count` products "Ốp <i>", one variant each, with stocks that repeat (ties keep the
// search order), and "Sạc" apart.
void catalogue(int count) {
  auto product = [](const QString& name, int stock) {
    const qint64 id = Sql::insert("pos_products", {{"name", name},
                                                   {"sku", AppSettingHelper::createSku(name)},
                                                   {"search_slug", AppSettingHelper::createSearchSlug(name)}});
    const qint64 variant =
        Sql::insert("pos_product_variants", {{"product_id", id}, {"name", ""}, {"price_in", 60}, {"price", 100}});
    Sql::insert("pos_inventory_movements", {{"product_id", id}, {"variant_id", variant}, {"quantity", stock}});
  };
  for (int i = 0; i < count; ++i) product(QStringLiteral("Ốp %1").arg(i), (i * 7) % 5);
  product(QStringLiteral("Sạc"), 9);
}

// Reads held back until the test lets each one answer, in the order it chooses.
struct HeldReads {
  struct Job {
    std::function<QVariant(QSqlDatabase&)> read;
    std::shared_ptr<QPromise<NotifyBack>> promise;
  };
  QList<Job> jobs;

  SellSearchModel::Reader reader() {
    return [this](std::function<QVariant(QSqlDatabase&)> read) {
      auto promise = std::make_shared<QPromise<NotifyBack>>();
      promise->start();
      jobs.append({std::move(read), promise});
      return promise->future();
    };
  }
  void answer(int i) {
    QSqlDatabase db = DatabaseHelper::instance().database();
    jobs[i].promise->addResult(NotifyBack::ok(QStringLiteral("success"), jobs[i].read(db)));
    jobs[i].promise->finish();
    QCoreApplication::processEvents();
  }
  void fail(int i) {
    jobs[i].promise->addResult(NotifyBack::fail(QStringLiteral("disk I/O error")));
    jobs[i].promise->finish();
    QCoreApplication::processEvents();
  }
};

QStringList names(const QList<ProductModel>& products) {
  QStringList list;
  for (const ProductModel& p : products) list << p.name;
  return list;
}

}  // namespace

class SellSearchModelTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // A keyword matching 70 products shows its first page from the worker without reading
  // the rest; scrolling fills the rest page by page, in the order of the whole search.
  void firstPageThenFetchMore() {
    TestEnv env;
    catalogue(70);
    SellSearchModel model;
    model.search(QStringLiteral("Ốp"));
    QTRY_VERIFY(!model.isBusy());
    QCOMPARE(model.matchCount(), 70);
    QCOMPARE(model.rowCount(), SellSearchModel::kPageSize);
    QCOMPARE(model.fetchedCount(), SellSearchModel::kPageSize);  // the other 40 not read
    QVERIFY(model.canFetchMore({}));
    // Checked from here on (the tester itself asks for more rows at every change).
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);

    while (model.canFetchMore({}) || model.isBusy()) {
      model.fetchMore({});
      QTest::qWait(5);
    }
    QCOMPARE(model.rowCount(), 70);
    QSqlDatabase db = DatabaseHelper::instance().database();
    const QList<ProductModel> whole =
        SellSearch::enrich(db, SellSearch::orderedMatches(db, productKeywordClause("Ốp", "p.")));
    QCOMPARE(names(model.rows()), names(whole));
    for (int i = 1; i < model.rowCount(); ++i)
      QVERIFY(model.rows()[i - 1].stockQuantity.value_or(0) >= model.rows()[i].stockQuantity.value_or(0));
    QCOMPARE(model.data(model.index(0), Qt::DisplayRole).toString(), model.rows()[0].name);
    QCOMPARE(model.data(model.index(0), SellSearchModel::DetailRole).toString(),
             formatMoney(100) + QStringLiteral(" 4 "));  // price, stock, no unit
    QCOMPARE(model.data(model.index(69), SellSearchModel::OutOfStockRole).toBool(), true);  // stock 0

    model.search(QString());  // emptied at once
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(!model.canFetchMore({}));
  }

  // The newest text wins: answers and pages of older searches are dropped on arrival.
  void lateAnswersAreDropped() {
    TestEnv env;
    catalogue(40);
    HeldReads held;
    SellSearchModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setReader(held.reader());

    model.search(QStringLiteral("Ốp"));
    model.search(QStringLiteral("Sạc"));
    held.answer(1);
    QCOMPARE(names(model.rows()), QStringList{"Sạc"});
    held.answer(0);  // "Ốp" arrives late
    QCOMPARE(names(model.rows()), QStringList{"Sạc"});
    QCOMPARE(model.matchCount(), 1);

    model.search(QStringLiteral("Ốp"));
    held.answer(2);
    QCOMPARE(model.rowCount(), SellSearchModel::kPageSize);
    model.fetchMore({});
    QCOMPARE(held.jobs.size(), 4);
    model.search(QStringLiteral("Sạc"));
    held.answer(4);
    held.answer(3);  // the page of the older "Ốp"
    QCOMPARE(names(model.rows()), QStringList{"Sạc"});

    // A failed search keeps the rows shown.
    model.search(QStringLiteral("Ốp"));
    held.fail(5);
    QCOMPARE(names(model.rows()), QStringList{"Sạc"});
    QVERIFY(!model.isBusy());
  }
};

POS_TEST(SellSearchModelTest)
#include "sell_search_model_test.moc"
