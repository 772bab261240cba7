/*
 * Tests the print template record against a test database: reading rows whose fields are missing
 * or malformed, the paged search that ignores accents, the default template of each type and its
 * reset, bulk delete, and save as an insert followed by an update. It also covers the four sample
 * templates written by GenPrintTemplateViewmodel, including a rerun and a rerun racing another
 * connection. Each test builds its own TestEnv and relies on the first inserted row getting id 1.
 */
#include <QTest>

#include "config/sql.h"
#include "modules/pos/prints/models/print_template_model.h"
#include "modules/pos/prints/viewmodels/gen_print_template_viewmodel.h"
#include "support/held_write.h"
#include "support/test_env.h"
#include "support/test_registry.h"

// The template record, its queries and the four samples.
class PrintTemplateModelTest : public QObject {
  Q_OBJECT

  static qint64 add(const QString& name, const QString& type = "product_label", QVariant isDefault = 0) {
    // Sets only name, type and is_default; passing an empty QVariant stores NULL, a third state
    // besides 0 and 1.
    return Sql::insert("print_templates", {{"name", name}, {"type", type}, {"is_default", isDefault}});
  }
  // Keeps result order so a whole search result can be compared in one step.
  static QStringList names(const QList<PrintTemplateModel>& list) {
    QStringList out;
    for (const auto& t : list) out << t.name;
    return out;
  }

 private Q_SLOTS:
  void rowsReadLeniently() {
    TestEnv env;
    // Every nullable field is NULL, yet the read must succeed with an empty type, no config, no
    // elements and a createdAt that still parses as an ISO date-time.
    Sql::exec("INSERT INTO print_templates (name, type, config, created_at, updated_at) VALUES ('a', NULL, NULL, NULL, NULL)");
    const PrintTemplateModel t = *PrintTemplateModel::find(1);
    QCOMPARE(t.type, QString(""));
    QVERIFY(!t.config);
    QVERIFY(!t.elements());
    QVERIFY(QDateTime::fromString(*t.createdAt, Qt::ISODate).isValid());
    // toMap writes the missing config back as null, and synced comes out as 0.
    const QVariantMap row = t.toMap();
    QVERIFY(row["config"].isNull());
    QCOMPARE(row["synced"].toInt(), 0);
  }

  // Each row is config text that is not JSON at all, or is JSON but not an object.
  void configThatIsNoObjectFailsTheRead_data() {
    QTest::addColumn<QString>("config");
    QTest::newRow("text") << "not json";
    QTest::newRow("array") << "[1,2]";
    QTest::newRow("number") << "5";
  }
  void configThatIsNoObjectFailsTheRead() {
    QFETCH(QString, config);
    TestEnv env;
    // is_default is 1 so that findByType reaches this row and must fail on it too.
    Sql::exec("INSERT INTO print_templates (name, type, config, is_default) VALUES ('a', 'product_label', ?, 1)", {config});
    QVERIFY_THROWS_EXCEPTION(DatabaseError, PrintTemplateModel::find(1));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, PrintTemplateModel::findByType("product_label"));
  }

  void pagesAndFoldedSearch() {
    TestEnv env;
    // Rows 1 to 25 are named "Mẫu tem N"; the row added after them gets id 26.
    for (int i = 1; i <= 25; ++i) add(QStringLiteral("Mẫu tem %1").arg(i));
    add(QStringLiteral("Nhãn giá lớn"));
    QCOMPARE(PrintTemplateModel::getPage({}, 1).size(), 20);
    // Newest first, so id 26 leads page 1.
    QCOMPARE(PrintTemplateModel::getPage({}, 1).first().name, QStringLiteral("Nhãn giá lớn"));
    // Page 2 skips the first 20 of the newest-first order.
    QCOMPARE(PrintTemplateModel::getPage({}, 2).size(), 6);
    // 26 rows minus the 20 on page 1 leaves ids 6 down to 1.
    QCOMPARE(*PrintTemplateModel::getPage({}, 2).first().id, 6);
    // Both sides are folded: a plain or an accented keyword finds the accented name.
    QCOMPARE(PrintTemplateModel::getPage(QStringLiteral("mẫu"), 1).size(), 20);
    // All 25 "Mẫu tem" rows match; page 2 holds the 25 - 20 = 5 left over.
    QCOMPARE(PrintTemplateModel::getPage(QStringLiteral("MAU TEM"), 2).size(), 5);
    // The double space is ignored and the words need not be adjacent: "giá" sits between them in
    // the name.
    QCOMPARE(names(PrintTemplateModel::getPage(QStringLiteral("nhan  lon"), 1)), QStringList{"Nhãn giá lớn"});
    QCOMPARE(names(PrintTemplateModel::getPage(QStringLiteral("tem 25"), 1)), QStringList{"Mẫu tem 25"});
    // Every word must match; no name holds both "nhãn" and "mẫu".
    QVERIFY(PrintTemplateModel::getPage(QStringLiteral("nhãn mẫu"), 1).isEmpty());
    // A blank keyword gives no rows rather than all of them.
    QVERIFY(PrintTemplateModel::getPage(QStringLiteral("   "), 1).isEmpty());
    // "%" is a plain character, not a wildcard.
    QVERIFY(PrintTemplateModel::getPage(QStringLiteral("%"), 1).isEmpty());
  }

  void defaultOfATypeAndReset() {
    TestEnv env;
    add("a", "product_label", 0);
    add("b", "product_label", QVariant());
    add("r", "sale_receipt", 1);
    // Neither 0 nor NULL makes a default.
    QVERIFY(!PrintTemplateModel::findByType("product_label"));
    QCOMPARE(PrintTemplateModel::findByType("sale_receipt")->name, QStringLiteral("r"));
    Sql::exec("UPDATE print_templates SET is_default = 1 WHERE id = 2");
    QCOMPARE(PrintTemplateModel::findByType("product_label")->name, QStringLiteral("b"));
    // Clears the default of every type, not just one.
    PrintTemplateModel::resetAllDefault();
    QVERIFY(!PrintTemplateModel::findByType("product_label"));
    QVERIFY(!PrintTemplateModel::findByType("sale_receipt"));
    // Id 99 does not exist, so the count is the rows actually deleted: 2 of the 3 ids.
    QCOMPARE(PrintTemplateModel::deleteMultipleByIds({1, 3, 99}), 2);
    QCOMPARE(Sql::scalar("SELECT count(*) FROM print_templates").toInt(), 1);
  }

  void samplesAreWrittenOnceAndRefreshed() {
    TestEnv env;
    // The result carries a status, a message key and the stored templates in data.
    const NotifyBack first = GenPrintTemplateViewmodel::createSampleTemplates();
    QVERIFY(first.status);
    QCOMPARE(first.message, QStringLiteral("save_success"));
    const auto stored = first.data.value<QList<PrintTemplateModel>>();
    QCOMPARE(stored.size(), 4);
    QVERIFY(!PrintTemplateModel::findByType("product_label"));

    const auto rows = Sql::select("SELECT * FROM print_templates ORDER BY id");
    QCOMPARE(rows.size(), 4);
    // The second sample is 35 wide but 18 high, not 19.
    QCOMPARE(rows[1]["name"].toString(), QStringLiteral("Mẫu nhãn Tem vừa 35*19"));
    QCOMPARE(rows[1]["height"].toInt(), 18);
    QCOMPARE(rows[0]["is_default"].toInt(), 0);
    QVERIFY(rows[2]["is_default"].isNull());
    QVERIFY(rows[3]["is_default"].isNull());
    // Sample widths in id order.
    const QList<int> sizes{35, 35, 80, 100};
    for (int i = 0; i < 4; ++i) {
      QCOMPARE(rows[i]["width"].toInt(), sizes[i]);
      const Json elements = JsonUtil::parse(rows[i]["config"].toString())["elements"];
      QCOMPARE(elements.size(), std::size_t(5));
      for (const Json& e : elements) QCOMPARE(e.size(), std::size_t(8));
    }
    const Json large = JsonUtil::parse(rows[3]["config"].toString())["elements"];
    QCOMPARE(large[0]["fontSize"].get<int>(), 12);
    QCOMPARE(large[4]["visible"].get<bool>(), true);
    const Json small = JsonUtil::parse(rows[0]["config"].toString())["elements"];
    QCOMPARE(small[3]["visible"].get<bool>(), false);

    // A rerun rewrites the same four rows, also a sample the shop made its default.
    Sql::exec("UPDATE print_templates SET is_default = 1, width = 99 WHERE id = 3");
    QVERIFY(GenPrintTemplateViewmodel::createSampleTemplates().status);
    QCOMPARE(Sql::scalar("SELECT count(*) FROM print_templates").toInt(), 4);
    // The ids stay 1 to 4, so the samples are updated in place rather than deleted and added
    // again.
    QCOMPARE(Sql::scalar("SELECT group_concat(id) FROM print_templates").toString(), QStringLiteral("1,2,3,4"));
    // The shop's default flag and width are overwritten with the sample values.
    QVERIFY(Sql::scalar("SELECT is_default FROM print_templates WHERE id = 3").isNull());
    QCOMPARE(Sql::scalar("SELECT width FROM print_templates WHERE id = 3").toInt(), 80);
  }

  // Another connection stores the samples while the button's run waits for the write lock:
  // the run rewrites them instead of adding a fifth.
  void samplesStoredMeanwhileAreNotDoubled() {
    TestEnv env;
    Sql::scalar("SELECT 1");  // the file exists before the other connection opens it
    {
      HeldWrite worker([] { GenPrintTemplateViewmodel::createSampleTemplates(); });
      // Both runs report success; the count of 4 afterwards shows that only one of them inserted.
      QVERIFY(GenPrintTemplateViewmodel::createSampleTemplates().status);
      QVERIFY(worker.result().status);
    }
    QCOMPARE(Sql::scalar("SELECT count(*) FROM print_templates").toInt(), 4);
  }

  void saveInsertsThenUpdates() {
    TestEnv env;
    PrintTemplateModel t;
    t.name = "x";
    t.type = "product_label";
    t.config = Json{{"elements", Json::array()}};
    PrintTemplateModel::save(t);
    // The insert writes the new id back into t, so the second save updates row 1 instead of adding
    // a row.
    QCOMPARE(*t.id, 1);
    t.name = "y";
    PrintTemplateModel::save(t);
    QCOMPARE(PrintTemplateModel::find(1)->name, QStringLiteral("y"));
    // An empty elements array reads back as present but empty, unlike a missing config.
    QVERIFY(PrintTemplateModel::find(1)->elements()->empty());
  }
};

POS_TEST(PrintTemplateModelTest)
#include "print_template_model_test.moc"
