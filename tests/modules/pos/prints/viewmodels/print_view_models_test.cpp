/*
 * Tests three view models, each against a fresh TestEnv: the paged template list with its keyword
 * and deletion, the template editor's save with its default mark, and the label lines built from a
 * product and turned into label maps. addTemplates seeds plain label templates, and refuseWrites
 * installs SQL triggers so that later writes fail with a known message. Every test builds the
 * environment first, then its rows, then the view model, so the view model reads only that test's
 * data.
 */
#include <QSignalSpy>
#include <QTest>

#include "config/sql.h"
#include "modules/pos/prints/viewmodels/add_print_template_view_model.h"
#include "modules/pos/prints/viewmodels/list_print_view_model.h"
#include "modules/pos/prints/viewmodels/print_product_label_view_model.h"
#include "support/label_fixture.h"
#include "support/test_env.h"
#include "support/test_registry.h"

// The view models of the template list, the editor and the label sheet.
class PrintViewModelsTest : public QObject {
  Q_OBJECT

  static void addTemplates(int n) {
    // Inserted in order T1..Tn, so Tn is the newest row and the list check below expects it first.
    for (int i = 1; i <= n; ++i)
      Sql::insert("print_templates", {{"name", QStringLiteral("T%1").arg(i)}, {"type", "product_label"}});
  }
  // Any write to the templates fails from now on.
  static void refuseWrites() {
    // RAISE(ABORT) makes each insert fail with the text 'disk full', which the tests then look for
    // in the returned message to prove the SQL error is passed on.
    Sql::exec("CREATE TRIGGER no_insert BEFORE INSERT ON print_templates BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    // Only updates of the name column are refused, so other updates, such as clearing is_default,
    // still run unless a transaction around them is rolled back.
    Sql::exec("CREATE TRIGGER no_update BEFORE UPDATE OF name ON print_templates BEGIN SELECT RAISE(ABORT, 'disk full'); END");
  }

 private Q_SLOTS:
  void listPagesUntilTheLastShortPage_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("shownAfterEachLoad");
    // These rows expect pages of 20. With 45 rows the loads show 20, 40 and 45, and a fourth load
    // stays at 45 because nothing is left.
    QTest::newRow("45") << 45 << QList<int>{20, 40, 45, 45};
    // A full last page still ends paging: later loads add nothing and hasMore is false at the end.
    QTest::newRow("exactly 20") << 20 << QList<int>{20, 20, 20};
    QTest::newRow("none") << 0 << QList<int>{0, 0};
  }
  void listPagesUntilTheLastShortPage() {
    QFETCH(int, count);
    QFETCH(QList<int>, shownAfterEachLoad);
    TestEnv env;
    addTemplates(count);
    ListPrintViewModel vm;
    vm.loadDatas();
    for (int i = 0; i < shownAfterEachLoad.size(); ++i) {
      if (i > 0) vm.loadMore();
      QCOMPARE(vm.items.size(), shownAfterEachLoad[i]);
    }
    QVERIFY(!vm.hasMore);
    QVERIFY(!vm.isLoading());
    // The first item is the last one inserted, so the list is newest first.
    if (count) QCOMPARE(vm.items.first().name, QStringLiteral("T%1").arg(count));
  }

  void deleteReloadsWithTheKeyword() {
    TestEnv env;
    addTemplates(3);
    ListPrintViewModel vm;
    vm.loadDatas(QStringLiteral("t"));
    // An empty id list is refused with a message key before anything is deleted.
    QCOMPARE(vm.deleteMultiple({}).message, QStringLiteral("select_items_to_delete"));
    const NotifyBack r = vm.deleteMultiple({1, 2, 3});
    QVERIFY(r.status);
    QCOMPARE(r.message, QStringLiteral("success"));
    QVERIFY(vm.items.isEmpty());
    // The list reloads after the delete with the keyword it already had, so a filtered view stays
    // filtered.
    QCOMPARE(vm.keyword, QStringLiteral("t"));
  }

  void failedSampleGenerationIsReported() {
    TestEnv env;
    refuseWrites();
    ListPrintViewModel vm;
    const NotifyBack r = vm.createSampleTemplates();
    QVERIFY(!r.status);
    QVERIFY(r.message.contains(QStringLiteral("disk full")));
  }

  void defaultSaveClearsEveryOtherMark() {
    TestEnv env;
    Sql::insert("print_templates", {{"name", "label"}, {"type", "product_label"}, {"is_default", 1}});
    AddPrintTemplateViewModel vm;
    PrintTemplateModel receipt;
    receipt.name = "receipt";
    receipt.type = "sale_receipt";
    receipt.isDefault = 1;
    const NotifyBack r = vm.saveData(receipt);
    QVERIFY(r.status);
    QCOMPARE(r.message, QStringLiteral("save_success"));
    // One row already exists, so the saved receipt gets id 2 and comes back in the result's data.
    QCOMPARE(*r.data.value<PrintTemplateModel>().id, 2);
    // The old label default has a different type and its mark is still cleared, so a default save
    // clears the mark on every template.
    QVERIFY(!PrintTemplateModel::findByType("product_label"));
    QCOMPARE(PrintTemplateModel::findByType("sale_receipt")->name, QStringLiteral("receipt"));
  }

  void failedDefaultSaveKeepsTheOldDefault() {
    TestEnv env;
    Sql::insert("print_templates", {{"name", "label"}, {"type", "product_label"}, {"is_default", 1}});
    refuseWrites();
    AddPrintTemplateViewModel vm;
    QSignalSpy changed(&vm, &ViewModel::changed);
    PrintTemplateModel other;
    other.name = "other";
    other.type = "product_label";
    other.isDefault = 1;
    const NotifyBack r = vm.saveData(other);
    QVERIFY(!r.status);
    QVERIFY(r.message.contains(QStringLiteral("disk full")));
    QVERIFY(!vm.isLoading());
    // The spy sees exactly two changed signals over the failed save, and loading is off again at
    // the end.
    QCOMPARE(changed.count(), 2);
    // The mark was cleared in the same transaction as the failed save: it is back.
    QCOMPARE(PrintTemplateModel::findByType("product_label")->name, QStringLiteral("label"));
  }

  void linesOfAProductAndTheirLabels() {
    TestEnv env;
    const LabelFixture::Product product = LabelFixture::productWithThreeVariants();
    const QList<qint64>& variantIds = product.variantIds;
    const QList<PrintItemModel> lines = PrintProductLabelViewModel::linesForProduct(product.id);
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0].quantity, 5);
    QCOMPARE(lines[1].quantity, 0);
    QCOMPARE(lines[2].quantity, 0);
    // A line's SKU is the product code joined to its variant id by an underscore.
    QCOMPARE(lines[0].sku, QStringLiteral("ABC123_%1").arg(variantIds[0]));
    QCOMPARE(*lines[2].variantName, QStringLiteral("Vàng"));
    QVERIFY(PrintProductLabelViewModel::linesForProduct(999).isEmpty());
    QCOMPARE(PrintProductLabelViewModel::linesOfSku(QStringLiteral("ABC123")).size(), 3);
    // A code as a supplier prints it finds the product the form stored as "ABC123".
    QCOMPARE(PrintProductLabelViewModel::linesOfSku(QStringLiteral("abc-123")).size(), 3);

    PrintProductLabelViewModel vm;
    QList<PrintItemModel> chosen = lines;
    chosen[0].quantity = 2;
    chosen[2].quantity = 1;
    chosen[2].variantName.reset();  // a variant without a name
    // The chosen quantities are 2, 0 and 1, so the build below expects three label maps: two for
    // the first line, none for the second and one for the third.
    vm.setItems(chosen);
    const QList<QVariantMap> labels = vm.buildPrintData();
    QCOMPARE(labels.size(), 3);
    QCOMPARE(labels[0]["variantName"].toString(), QStringLiteral("Đỏ"));
    QCOMPARE(labels[1]["variantName"].toString(), QStringLiteral("Đỏ"));
    // A variant with no name gives an empty string on its label, not a missing key.
    QCOMPARE(labels[2]["variantName"].toString(), QString(""));
    QCOMPARE(labels[2]["price"].toDouble(), 120000.0);
  }
};

POS_TEST(PrintViewModelsTest)
#include "print_view_models_test.moc"
