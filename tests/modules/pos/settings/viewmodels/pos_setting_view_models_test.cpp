#include <QSignalSpy>
#include <QTest>

#include "config/sql.h"
#include "modules/pos/settings/viewmodels/add_view_model.h"
#include "modules/pos/settings/viewmodels/setting_view_model.h"
#include "support/held_write.h"
#include "support/test_env.h"
#include "support/test_registry.h"

using namespace pos_settings;

namespace {
QString valueOf(const QString& name) {
  return Sql::scalar("SELECT value FROM pos_settings WHERE name = ?", {name}).toString();
}
}  // namespace

class PosSettingViewModelsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void saveNewTakenAndEdited() {
    TestEnv env;
    AddViewModel vm;
    QSignalSpy changed(&vm, &ViewModel::changed);

    NotifyBack r = vm.saveData("Đơn vị tiền", "currency", "string", "VND");
    QVERIFY(r.status);
    QCOMPARE(r.message, QStringLiteral("save_success"));
    QVERIFY(!vm.isLoading());
    QVERIFY(changed.size() >= 2);  // busy on, busy off
    const auto row = *Sql::selectOne("SELECT * FROM pos_settings WHERE name = 'currency'");
    QCOMPARE(row["value"].toString(), QStringLiteral("VND"));
    QCOMPARE(row["type"].toString(), QStringLiteral("string"));
    QCOMPARE(row["description"].toString(), QStringLiteral("Đơn vị tiền"));
    const qint64 id = row["id"].toLongLong();

    // A new entry under a taken name stores nothing and says why.
    r = vm.saveData("", "currency", "string", "USD");
    QVERIFY(!r.status);
    QCOMPARE(r.message, QStringLiteral("name_exists"));
    QVERIFY(vm.isNameExists());
    QCOMPARE(valueOf("currency"), QStringLiteral("VND"));

    // An edit carries the entry's id: its own name is no obstacle.
    r = vm.saveData("", "currency", "number", "USD", id);
    QVERIFY(r.status);
    QCOMPARE(valueOf("currency"), QStringLiteral("USD"));
    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_settings").toInt(), 1);

    r = vm.saveData("", "", "string", "x");
    QVERIFY(!r.status);
    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_settings").toInt(), 1);
  }

  // A download stores an entry of the same name while the form saves a new one: its write
  // is held until the form's save asks for the lock, and the form must then find the name.
  void nameStoredMeanwhileIsTaken() {
    TestEnv env;
    AddViewModel vm;
    HeldWrite worker([] { Sql::insert("pos_settings", {{"name", "currency"}, {"value", "VND"}}); });
    const NotifyBack r = vm.saveData("", "currency", "string", "USD");
    QVERIFY(worker.result().status);
    QVERIFY(!r.status);
    QCOMPARE(r.message, QStringLiteral("name_exists"));
    QVERIFY(vm.isNameExists());
    QCOMPARE(valueOf("currency"), QStringLiteral("VND"));
    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_settings").toInt(), 1);
  }

  void databaseFailuresAreReported() {
    TestEnv env;
    AddViewModel vm;
    NotifyBack r = vm.saveData("", "gone", "string", "1", 42);
    QVERIFY(!r.status);
    QCOMPARE(r.message, QStringLiteral("save_error"));
    QVERIFY(!r.catchError.isEmpty());

    Sql::exec("DROP TABLE pos_settings");
    r = vm.saveData("", "currency", "string", "VND");
    QCOMPARE(r.message, QStringLiteral("save_error"));
    QVERIFY(!vm.isLoading());
    // The live check treats a failed look-up as free; the save itself still refuses.
    vm.checkNameRealtime("currency");
    QVERIFY(!vm.isNameExists());

    SettingViewModel list;
    list.settings.append(SettingModel{});
    QVERIFY(!list.loadData().status);
    QCOMPARE(list.settings.size(), 1);  // a failed read keeps what was shown
    QVERIFY(!list.isLoading());
  }

  void liveCheckAndList() {
    TestEnv env;
    AddViewModel add;
    add.saveData("", "a", "string", "1");
    add.saveData("", "b", "string", "2");
    add.checkNameRealtime("b");
    QVERIFY(add.isNameExists());
    add.checkNameRealtime("");
    QVERIFY(!add.isNameExists());

    SettingViewModel list;
    QSignalSpy changed(&list, &ViewModel::changed);
    QVERIFY(list.loadData().status);
    QCOMPARE(list.settings.size(), 2);
    QCOMPARE(list.settings.first().name, QStringLiteral("b"));
    QVERIFY(!list.isLoading());
    QVERIFY(changed.size() >= 2);
  }
};

POS_TEST(PosSettingViewModelsTest)
#include "pos_setting_view_models_test.moc"
