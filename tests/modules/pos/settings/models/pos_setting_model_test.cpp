/*
 * Tests SettingModel against a fresh TestEnv database. It covers conversion to and from maps, how
 * insertOrUpdateById chooses between inserting and updating, newest-first listing, name look-ups,
 * and the error when an id has no row. The entry and rows helpers let each check compare one line
 * of text against the whole pos_settings table.
 */
#include <QFile>
#include <QTest>

#include "config/sql.h"
#include "modules/pos/settings/models/setting_model.h"
#include "support/test_env.h"
#include "support/test_registry.h"

using pos_settings::SettingModel;

namespace {
// The type is always "number" and the description is "d-" plus the value, so a later read shows
// which call last wrote the row; value "8" gives description "d-8".
SettingModel entry(std::optional<qint64> id, const QString& name, const QString& value) {
  SettingModel s;
  s.id = id;
  s.name = name;
  s.value = value;
  s.type = QStringLiteral("number");
  s.description = QStringLiteral("d-") + value;
  return s;
}

// "id:name=value" of every row, in id order.
QString rows() {
  QStringList out;
  for (const QVariantMap& r : Sql::select("SELECT id, name, value FROM pos_settings ORDER BY id"))
    out << r["id"].toString() + ":" + r["name"].toString() + "=" + r["value"].toString();
  // An empty table joins to an empty string, which updateOfAVanishedEntryFails compares with
  // QString().
  return out.join(' ');
}
}  // namespace

class PosSettingModelTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void mapsRoundTrip() {
    // QVariantMap keeps its keys sorted, so the expected list is alphabetical; a missing id still
    // appears as a key, holding a null variant.
    const QVariantMap fresh = entry(std::nullopt, "currency", "₫").toMap();
    QCOMPARE(fresh.keys(), (QStringList{"description", "id", "name", "type", "value"}));
    QVERIFY(fresh["id"].isNull());

    // Missing name and type come back as empty strings, the integer 12 comes back as the text
    // "12", and a null description gives an empty optional.
    const SettingModel bare = SettingModel::fromMap({{"id", 4}, {"description", QVariant()}, {"value", 12}});
    QCOMPARE(*bare.id, 4);
    QCOMPARE(bare.name, QString(""));
    QCOMPARE(bare.value, QStringLiteral("12"));
    QCOMPARE(bare.type, QString(""));
    QVERIFY(!bare.description);
  }

  // One world, steps in order: each runs on the rows the steps before it left.
  void recordOperations() {
    TestEnv env;
    struct Step {
      const char* what;
      std::optional<qint64> id;
      QString name, value, expected;
    };
    // Step three has no id but a stored name, so row 1 changes instead of a third row appearing;
    // steps four and five address row 2 by id, which lets even its name change.
    const Step steps[] = {
        {"insert", {}, "currency", "VND", "1:currency=VND"},
        {"insert another", {}, "tax_rate", "8", "1:currency=VND 2:tax_rate=8"},
        {"same name without id updates that row", {}, "currency", "USD", "1:currency=USD 2:tax_rate=8"},
        {"by id", 2, "tax_rate", "10", "1:currency=USD 2:tax_rate=10"},
        {"by id renames", 2, "vat", "10", "1:currency=USD 2:vat=10"},
        {"quotes are bound values", {}, "n'o", "a'); DROP TABLE x;--", "1:currency=USD 2:vat=10 3:n'o=a'); DROP TABLE x;--"},
    };
    for (const Step& step : steps) {
      SettingModel::insertOrUpdateById(entry(step.id, step.name, step.value));
      QVERIFY2(rows() == step.expected, step.what);
      // The look-up is by the step's own name, so after the rename it finds "vat"; matching type
      // and description shows an update rewrites them too.
      const auto stored = *Sql::selectOne("SELECT type, description FROM pos_settings WHERE name = ?", {step.name});
      QCOMPARE(stored["type"].toString(), QStringLiteral("number"));
      QCOMPARE(stored["description"].toString(), "d-" + step.value);
    }
  }

  void listsNewestFirstAndLooksUpNames() {
    TestEnv env;
    QVERIFY(SettingModel::getAll().isEmpty());
    // The three inserts get ids 1 to 3, and getAll lists them newest first, so "c" with id 3
    // leads.
    for (const char* name : {"a", "b", "c"}) SettingModel::insertOrUpdateById(entry(std::nullopt, name, "1"));
    QStringList names;
    for (const SettingModel& s : SettingModel::getAll()) names << s.name;
    QCOMPARE(names, (QStringList{"c", "b", "a"}));
    QCOMPARE(*SettingModel::getAll().first().id, 3);

    QVERIFY(SettingModel::existsByName("b"));
    // Name matching is case-sensitive.
    QVERIFY(!SettingModel::existsByName("B"));
    QVERIFY(!SettingModel::existsByName("d"));
    // An empty name asks nothing: a database that cannot even be opened is not touched.
    QFile(env.path("blocker")).open(QIODevice::WriteOnly);
    // A plain file named blocker sits where a directory is needed, so opening blocker/databases
    // fails and the non-empty look-up must throw DatabaseError.
    DatabaseHelper::instance().setDirectory(env.path("blocker/databases"));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, SettingModel::existsByName("b"));
    QVERIFY(!SettingModel::existsByName(""));
  }

  void updateOfAVanishedEntryFails() {
    TestEnv env;
    // Id 9 has no row in the empty table, so the update throws and nothing is inserted.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, SettingModel::insertOrUpdateById(entry(9, "gone", "1")));
    QCOMPARE(rows(), QString());
  }
};

POS_TEST(PosSettingModelTest)
#include "pos_setting_model_test.moc"
