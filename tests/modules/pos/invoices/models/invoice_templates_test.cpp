/*
 * Tests invoice template storage through invoices::DetailViewModel and invoices::IndexViewModel.
 * It covers the rule that at most one template is marked default, edits that keep columns the
 * editor does not set, and the list page of the twenty newest. input builds a template with fixed
 * header, body and footer texts. An id of 0 saves as a new row. HeldWrite runs a concurrent insert
 * that is held until the save takes the lock, so the default rule must see rows written meanwhile.
 */
#include <QTest>

#include "config/sql.h"
#include "modules/pos/invoices/models/invoice_model.h"
#include "modules/pos/invoices/viewmodels/detail_view_model.h"
#include "modules/pos/invoices/viewmodels/index_view_model.h"
#include "support/held_write.h"
#include "support/test_env.h"
#include "support/test_registry.h"

// Printed-invoice templates: the one default, edits that keep what the editor does not
// show, and the list of the newest.
class InvoiceTemplatesTest : public QObject {
  Q_OBJECT

  static InvoiceModel input(qint64 id, const QString& name, bool isDefault) {
    InvoiceModel invoice;
    invoice.id = id;
    invoice.name = name;
    invoice.header = QStringLiteral("H");
    invoice.body = QStringLiteral("B");
    invoice.footer = QStringLiteral("F");
    invoice.isDefault = isDefault;
    return invoice;
  }

 private Q_SLOTS:
  void onlyOneTemplateIsTheDefault() {
    TestEnv env;
    invoices::DetailViewModel vm;
    QVERIFY(vm.saveData(input(0, "Mẫu A", true)).status);
    // With a single row, max(id) is that template's id.
    const qint64 first = Sql::scalar("SELECT max(id) FROM pos_invoice_templates").toLongLong();

    // A second new template marked default is refused with the model's message and not stored.
    const invoices::notifyBack refused = vm.saveData(input(0, "Mẫu B", true));
    QVERIFY(!refused.status);
    QCOMPARE(refused.message, std::optional<QString>("Only select 1 template default."));
    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_invoice_templates").toInt(), 1);

    // The default itself may be saved again with its mark; clearing a mark needs no check.
    QVERIFY(vm.saveData(input(first, "Mẫu A2", true)).status);
    // This new non-default row gets id first + 1, which the last save below edits.
    QVERIFY(vm.saveData(input(0, "Mẫu B", false)).status);
    // Clearing the first template's mark leaves no default, so the next save may set one.
    QVERIFY(vm.saveData(input(first, "Mẫu A2", false)).status);
    QVERIFY(vm.saveData(input(first + 1, "Mẫu B", true)).status);
    // The final state holds exactly one default.
    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_invoice_templates WHERE is_default = 1").toInt(), 1);
  }

  // A worker (a restore) stores a default template while the editor saves another one:
  // the rule sees the worker's row.
  void aDefaultStoredMeanwhileIsSeen() {
    TestEnv env;
    // The worker inserts a row already marked default.
    HeldWrite worker([] { Sql::insert("pos_invoice_templates", {{"name", "Khôi phục"}, {"is_default", 1}}); });
    const invoices::notifyBack refused = invoices::DetailViewModel().saveData(input(0, "Mẫu B", true));
    QVERIFY(worker.result().status);
    // The editor's default is refused because the worker's default is seen. Only the worker's row
    // remains.
    QCOMPARE(refused.message, std::optional<QString>("Only select 1 template default."));
    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_invoice_templates").toInt(), 1);
  }

  void anEditKeepsLogoAndTimes() {
    TestEnv env;
    // The row is written directly with a logo and both timestamps, which the editor does not set.
    Sql::exec("INSERT INTO pos_invoice_templates (name, header, body, footer, logo_url, is_default, created_at, updated_at) "
              "VALUES ('Mẫu', 'h', 'b', 'f', 'https://cdn.example/logo.png', 0, '2024-01-02 03:04:05', '2024-02-03 04:05:06')");
    InvoiceModel stored = InvoiceModel::getPage().first();
    QCOMPARE(stored.logoUrl, QStringLiteral("https://cdn.example/logo.png"));

    InvoiceModel edit = input(*stored.id, "Mẫu mới", false);
    edit.logoUrl = stored.logoUrl;  // the editor passes it on unchanged
    QVERIFY(invoices::DetailViewModel().saveData(edit).status);
    const auto row = Sql::selectOne("SELECT * FROM pos_invoice_templates WHERE id = ?", {*stored.id});
    QCOMPARE(row->value("name").toString(), QStringLiteral("Mẫu mới"));
    QCOMPARE(row->value("logo_url").toString(), QStringLiteral("https://cdn.example/logo.png"));
    // The edit leaves both timestamps exactly as stored.
    QCOMPARE(row->value("created_at").toString(), QStringLiteral("2024-01-02 03:04:05"));
    QCOMPARE(row->value("updated_at").toString(), QStringLiteral("2024-02-03 04:05:06"));
  }

  void theListShowsTheTwentyNewest() {
    TestEnv env;
    for (int i = 1; i <= 21; ++i) {
      InvoiceModel t;
      t.name = QStringLiteral("Mẫu %1").arg(i);
      InvoiceModel::save(t);
      // save fills t.id, and ids are expected to run from 1 in insert order.
      QCOMPARE(t.id, std::optional<qint64>(i));
    }
    // A row whose columns are null reads as empty texts.
    Sql::exec("UPDATE pos_invoice_templates SET name = NULL, is_default = NULL WHERE id = 21");
    invoices::IndexViewModel vm;
    vm.loadDatas();
    // With 21 rows and a page of 20, newest first, the list holds ids 21 down to 2; row 1 falls
    // off.
    QCOMPARE(vm.items.size(), 20);
    QCOMPARE(vm.items.first().id, std::optional<qint64>(21));
    // The null name reads as an empty string, and the null is_default reads as false.
    QCOMPARE(vm.items.first().name, QString());
    QVERIFY(!vm.items.first().isDefault);
    QCOMPARE(vm.items.last().id, std::optional<qint64>(2));
    QVERIFY(!vm.isLoading());
  }
};

POS_TEST(InvoiceTemplatesTest)
#include "invoice_templates_test.moc"
