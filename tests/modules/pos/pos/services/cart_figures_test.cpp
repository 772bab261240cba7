/*
 * Checks CartFigures::compute, which takes cart lines, a VAT rate and a tax switch, and also
 * checks vatRateChoices. figures() reads each data row's expected subtotal, cost, VAT and total by
 * position. It also checks that vatPercent echoes the rate and that toJson writes its five keys in
 * a fixed order.
 */
#include <QTest>

#include "modules/pos/pos/services/cart_figures.h"
#include "support/test_registry.h"

class CartFiguresTest : public QObject {
  Q_OBJECT

  static CartItemModel line(double price, int quantity, double discount = 0, double priceIn = 0) {
    return CartItemModel({.name = "x", .quantity = quantity, .price = price, .discount = discount, .priceIn = priceIn});
  }

 private Q_SLOTS:
  void figures_data() {
    QTest::addColumn<QList<CartItemModel>>("lines");
    QTest::addColumn<double>("rate");
    QTest::addColumn<bool>("tax");
    QTest::addColumn<QList<double>>("expected");  // subtotal, cost, vat, total
    // Subtotal is 100·1 + 25·2 = 150 and cost is 60·1 + 10·2 = 80. At 10% the VAT is 15 and the
    // total 165; with tax off the VAT is 0 and the total 150.
    const QList<CartItemModel> two{line(100, 1, 0, 60), line(25, 2, 0, 10)};
    QTest::newRow("tax on") << two << 10.0 << true << QList<double>{150, 80, 15, 165};
    QTest::newRow("tax off") << two << 10.0 << false << QList<double>{150, 80, 0, 150};
    QTest::newRow("empty") << QList<CartItemModel>{} << 10.0 << true << QList<double>{0, 0, 0, 0};
    // A discount above the price is not clamped at this level: 100 + (10 − 30) gives a subtotal of
    // 80.
    QTest::newRow("negative line") << QList<CartItemModel>{line(100, 1), line(10, 1, 30)} << 0.0 << true
                                   << QList<double>{80, 0, 0, 80};
    QTest::newRow("fractional rate") << QList<CartItemModel>{line(1000, 1)} << 7.5 << true
                                     << QList<double>{1000, 0, 75, 1075};
  }
  void figures() {
    QFETCH(QList<CartItemModel>, lines);
    QFETCH(double, rate);
    QFETCH(bool, tax);
    QFETCH(QList<double>, expected);
    const CartFigures f = CartFigures::compute(lines, rate, tax);
    QCOMPARE(f.subtotal, expected[0]);
    QCOMPARE(f.totalCost, expected[1]);
    QCOMPARE(f.vatAmount, expected[2]);
    QCOMPARE(f.total, expected[3]);
    // vatPercent keeps the given rate even in the rows where tax is off.
    QCOMPARE(f.vatPercent, rate);
    std::vector<std::string> keys;
    const Json json = f.toJson();
    for (const auto& item : json.items()) keys.push_back(item.key());
    QCOMPARE(keys, (std::vector<std::string>{"subtotal", "totalCost", "vatPercent", "vatAmount", "total"}));
  }

  void rateChoices() {
    QCOMPARE(vatRateChoices(10), (QList<int>{0, 5, 8, 10, 20}));
    QCOMPARE(vatRateChoices(7), (QList<int>{0, 5, 7, 8, 10, 20}));
    // 7.5 adds 7, not 8, so the fraction is dropped before the rate joins the sorted list; 25
    // lands at the end.
    QCOMPARE(vatRateChoices(7.5), (QList<int>{0, 5, 7, 8, 10, 20}));
    QCOMPARE(vatRateChoices(25), (QList<int>{0, 5, 8, 10, 20, 25}));
  }
};

POS_TEST(CartFiguresTest)
#include "cart_figures_test.moc"
