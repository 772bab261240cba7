#include <QApplication>
#include <QTest>

#include "modules/pos/stocks/widgets/table_product_add_stock.h"
#include "support/test_registry.h"

namespace {
StockItemModel line(qint64 productId, const QString& name) {
  StockItemModel item;
  item.productId = productId;
  item.variantId = productId;
  item.product.name = name;
  return item;
}
}  // namespace

class TableProductAddStockTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // A quantity typed into a line and not taken belongs to that line: takeTyped() hands it
  // on with the line's index, and when the rows are made anew for other lines, the field
  // leaving with its text hands nothing to whatever line now has its index.
  void aTypedQuantityStaysWithItsLine() {
    QWidget window;
    auto* table = new TableProductAddStock(&window);
    QList<std::pair<int, int>> changes;
    table->onQuantityChanged = [&](int index, int quantity) { changes << std::pair{index, quantity}; };
    table->setLines({line(1, "Cáp"), line(2, "Sạc")});
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));

    QuantityInput* typed = table->inputs()[1];
    typed->setFocus();
    QTRY_VERIFY(typed->hasFocus());
    typed->selectAll();
    QTest::keyClicks(typed, "12");
    table->takeTyped();
    QCOMPARE(changes, (QList<std::pair<int, int>>{{1, 12}}));

    changes.clear();
    typed->selectAll();
    QTest::keyClicks(typed, "7");
    table->setLines({line(3, "Ốp"), line(4, "Kính")});  // another head: the rows are made anew
    QTRY_VERIFY(!typed->isVisible());
    QCoreApplication::processEvents();
    QVERIFY(changes.isEmpty());
    QCOMPARE(table->inputs().size(), 2);
    QCOMPARE(table->inputs()[1]->text(), QStringLiteral("0"));
  }
};

POS_TEST(TableProductAddStockTest)
#include "table_product_add_stock_test.moc"
