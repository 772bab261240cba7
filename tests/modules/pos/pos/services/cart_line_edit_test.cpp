/*
 * Checks CartLineEdit's three steps as the till runs them. prefill turns a cart line into text
 * fields, save reads the edited fields under a setting mode into a Result, and apply writes an ok
 * Result back into the line. Two lines are used: a catalogue line with quantity 3 and price 100,
 * and a quick line whose name and cost price can be edited.
 */
#include <QTest>

#include "modules/pos/pos/services/cart_line_edit.h"
#include "support/test_registry.h"

class CartLineEditTest : public QObject {
  Q_OBJECT

  static CartItemModel catalogueLine() {
    return CartItemModel({.name = "Ốp", .quantity = 3, .price = 100, .priceIn = 60.4, .productId = 5});
  }
  static CartItemModel quickLine() {
    return CartItemModel({.name = "Dán", .quantity = 1, .price = 50, .priceIn = 20.6, .type = "quick"});
  }

 private Q_SLOTS:
  void prefillDropsDecimals() {
    CartItemModel line = quickLine();
    line.price = 2.5;
    line.discount = -2.5;
    // prefill writes each amount as a whole number, so the cost 20.6 shows as 21.
    const CartLineEdit::Fields f = CartLineEdit::prefill(line);
    QCOMPARE(f.priceIn, QStringLiteral("21"));
    QCOMPARE(f.price, QStringLiteral("3"));      // halves away from zero
    QCOMPARE(f.discount, QStringLiteral("-3"));
  }

  // One table over the modes: a field given as null keeps its starting text.
  void save_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("quick");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("priceIn");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QList<double>>("expected");  // priceIn, price, discount, total
    // A null QString marks a field left at its prefilled text. An empty string literal is not
    // null, so it does empty the field.
    const QString keep;
    // The discount is per unit: (100 − 10) × 3 = 270.
    QTest::newRow("discount") << "discount" << false << keep << keep << keep << "10" << true
                              << QList<double>{60.4, 100, 10, 270};
    // A negative discount and an emptied one both store 0, leaving 100 × 3 = 300.
    QTest::newRow("negative discount") << "discount" << false << keep << keep << keep << "-10" << true
                                       << QList<double>{60.4, 100, 0, 300};
    QTest::newRow("emptied discount") << "discount" << false << keep << keep << keep << "" << true
                                      << QList<double>{60.4, 100, 0, 300};
    QTest::newRow("final price") << "final_price_out" << false << keep << keep << "90" << keep << true
                                 << QList<double>{60.4, 90, 0, 270};
    // An emptied final price is refused with an error instead of storing 0.
    QTest::newRow("final price emptied") << "final_price_out" << false << keep << keep << "" << keep << false
                                         << QList<double>{};
    QTest::newRow("off keeps the line") << "off" << false << keep << keep << keep << keep << true
                                        << QList<double>{60.4, 100, 0, 300};
    // An empty mode changes nothing even with every field edited, just as off does.
    QTest::newRow("empty setting") << "" << false << keep << "999" << "1" << "5" << true
                                   << QList<double>{60.4, 100, 0, 300};
    // The cost stays 20.6 although its field shows 21, so unedited prefill text does not round the
    // stored value. The name is stored trimmed.
    QTest::newRow("quick untouched price in") << "off" << true << "  Dán 2 " << keep << keep << keep << true
                                              << QList<double>{20.6, 50, 0, 50};
    // In "1.500" the dot is read as a thousands separator, giving 1500.
    QTest::newRow("quick new price in") << "off" << true << "" << "1.500" << keep << keep << true
                                        << QList<double>{1500, 50, 0, 50};
  }
  void save() {
    QFETCH(QString, mode);
    QFETCH(bool, quick);
    QFETCH(QString, name);
    QFETCH(QString, priceIn);
    QFETCH(QString, price);
    QFETCH(QString, discount);
    QFETCH(bool, ok);
    QFETCH(QList<double>, expected);
    CartItemModel line = quick ? quickLine() : catalogueLine();
    CartLineEdit::Fields fields = CartLineEdit::prefill(line);
    if (!name.isNull()) fields.name = name;
    if (!priceIn.isNull()) fields.priceIn = priceIn;
    if (!price.isNull()) fields.price = price;
    if (!discount.isNull()) fields.discount = discount;
    const CartLineEdit::Result result = CartLineEdit::save(mode, line, fields);
    QCOMPARE(result.ok, ok);
    // A refused save is never applied; only its error text is checked.
    if (!ok) {
      QCOMPARE(result.error, QStringLiteral("Giá mới không hợp lệ"));
      return;
    }
    CartLineEdit::apply(line, result);
    QCOMPARE(line.priceIn.value_or(-1), expected[0]);
    QCOMPARE(line.price.value_or(-1), expected[1]);
    QCOMPARE(line.discount, expected[2]);
    QCOMPARE(line.total, expected[3]);
    if (quick) QCOMPARE(line.name, name.isNull() ? QStringLiteral("Dán") : name.trimmed());
    else QCOMPARE(line.name, QStringLiteral("Ốp"));
  }

  // Saving again from fields prefilled from the saved line keeps discount 10 and total 270, so the
  // discount is not taken off twice.
  void savingTwiceChangesNothing() {
    CartItemModel line = catalogueLine();
    for (int i = 0; i < 2; ++i) {
      CartLineEdit::Fields fields = CartLineEdit::prefill(line);
      if (i == 0) fields.discount = QStringLiteral("10");
      CartLineEdit::apply(line, CartLineEdit::save(QStringLiteral("discount"), line, fields));
    }
    QCOMPARE(line.total, 270.0);
    QCOMPARE(line.discount, 10.0);
  }
};

POS_TEST(CartLineEditTest)
#include "cart_line_edit_test.moc"
