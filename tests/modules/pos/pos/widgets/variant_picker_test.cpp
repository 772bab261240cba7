#include <QApplication>
#include <QPointer>
#include <QTest>

#include "modules/pos/pos/widgets/variant_picker.h"
#include "support/test_env.h"
#include "support/test_registry.h"

namespace {
// A product whose variants have the stock figures `stocks`, named "v0", "v1", ...
ProductModel productWith(const QList<int>& stocks) {
  ProductModel product(QStringLiteral("Ốp lưng"), QStringLiteral("OPL"));
  for (int i = 0; i < stocks.size(); ++i) {
    ProductVariantModel variant;
    variant.id = i + 1;
    variant.name = QStringLiteral("v%1").arg(i);
    variant.price = 100;
    variant.stockQuantity = stocks[i];
    product.variants << variant;
  }
  return product;
}
}  // namespace

class VariantPickerTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // The keys move over the variants in stock only; Enter adds the chosen one and closes.
  // Characters typed into the open picker (a scanner reading the next code) end with an
  // Enter that adds nothing.
  void keysChooseAndAdd() {
    TestEnv env;
    QWidget window;
    window.show();
    QStringList added;
    QPointer<VariantPicker> picker =
        new VariantPicker(productWith({0, 4, 0, 2, 0}), [&](const ProductVariantModel& v) { added << *v.name; }, &window);
    picker->open();
    QTRY_COMPARE(QApplication::focusWidget(), picker.data());
    QCOMPARE(picker->chosen(), 1);  // the first in stock
    const QList<std::pair<Qt::Key, int>> moves{
        {Qt::Key_Down, 3}, {Qt::Key_Down, 3}, {Qt::Key_Up, 1}, {Qt::Key_Up, 1}, {Qt::Key_Down, 3}};
    for (const auto& [key, chosen] : moves) {
      QTest::keyClick(picker, key);
      QCOMPARE(picker->chosen(), chosen);
    }
    QTest::keyClicks(picker, "893");
    QTest::keyClick(picker, Qt::Key_Return);
    QVERIFY(added.isEmpty());
    QVERIFY(picker->isVisible());
    QTest::keyClick(picker, Qt::Key_Return);
    QCOMPARE(added, QStringList{"v3"});
    QTRY_VERIFY(!picker);
  }

  void escapeAndNothingInStockAddNothing() {
    TestEnv env;
    QWidget window;
    window.show();
    int added = 0;
    auto count = [&](const ProductVariantModel&) { ++added; };
    QPointer<VariantPicker> picker = new VariantPicker(productWith({3}), count, &window);
    picker->open();
    QTest::keyClick(picker, Qt::Key_Escape);
    QTRY_VERIFY(!picker);

    picker = new VariantPicker(productWith({0, 0}), count, &window);
    picker->open();
    QCOMPARE(picker->chosen(), -1);
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Return}) QTest::keyClick(picker, key);
    QVERIFY(picker->isVisible());
    QCOMPARE(added, 0);
    picker->close();
  }
};

POS_TEST(VariantPickerTest)
#include "variant_picker_test.moc"
