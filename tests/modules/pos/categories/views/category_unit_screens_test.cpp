/*
 * Drives the category and unit screens end to end through a Navigator built from
 * PosCategoriesRoutes. Each case gets a fresh TestEnv and, where the online path is checked, a
 * FakeServer and a stored token. Both kinds share RecordListScreen for the list and
 * RecordFormScreen for the form, so most cases run once per kind through kinds_data, and the
 * helpers map a kind to its table and route. Cases set the settings before opening the list and
 * act through menu actions, buttons, key presses or the form's save. They then wait with QTRY for
 * the asynchronous loads and saves before reading the table, the visible snack bar and the
 * navigator depth.
 */
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "config/json.h"
#include "config/secure_store.h"
#include "config/sql.h"
#include "modules/pos/categories/models/pos_category_model.h"
#include "modules/pos/categories/models/unit_model.h"
#include "modules/pos/categories/pos_categories_routes.h"
#include "modules/pos/categories/views/form_screens.h"
#include "modules/pos/categories/views/list_screens.h"
#include "modules/pos/widgets/bill_action_menu.h"
#include "modules/pos/widgets/cloud_icon.h"
#include "modules/pos/widgets/expandable_card.h"
#include "support/fake_server.h"
#include "support/test_env.h"
#include "support/test_registry.h"
#include "ui/navigator.h"
#include "ui/snack_bar.h"

using namespace pos_categories;
using BillAction = RecordListScreen::BillAction;

// The twin category and unit lists and forms, driven through their routes.
class CategoryUnitScreensTest : public QObject {
  Q_OBJECT

  static void storeToken() {
    Json record{{"access_token", "tok"}, {"refresh_token", "r"}, {"expires_at", 1}};
    SecureStore::instance().write(QStringLiteral("token_pos"), JsonUtil::dump(record));
  }
  // Any kind other than "category" maps to pos_units.
  static QString table(const QString& kind) { return kind == "category" ? "pos_categories" : "pos_units"; }
  // Rows named "<name>" with server ids where given (0: none).
  static void addRows(const QString& kind, const QList<std::pair<QString, qint64>>& rows) {
    // Units take the first two characters of the name as their short name, so "Cũ" keeps its whole
    // name there, which editUpdatesTheSameRow relies on.
    for (const auto& [name, idBackend] : rows) {
      if (kind == "category") {
        PosCategoryModel c(name);
        if (idBackend) c.idBackend = idBackend;
        PosCategoryModel::save(c);
      } else {
        UnitModel u(name, name.left(2));
        if (idBackend) u.idBackend = idBackend;
        UnitModel::save(u);
      }
    }
  }
  static int count(const QString& kind) { return Sql::scalar("SELECT count(*) FROM " + table(kind)).toInt(); }
  static QDialog* confirmDialog() {
    // Only a visible widget named confirmDialog counts, so a hidden leftover is ignored; null
    // means no dialog is showing.
    for (QWidget* w : QApplication::allWidgets())
      if (w->objectName() == "confirmDialog" && w->isVisible()) return qobject_cast<QDialog*>(w);
    return nullptr;
  }
  static QString snackText(QWidget* window) {
    // Gives the text of the last visible snack bar in the window, or an empty string when none is
    // shown.
    const auto bars = SnackBar::visibleIn(window);
    return bars.isEmpty() ? QString() : bars.last()->text();
  }
  static RecordListScreen* openList(Navigator& nav, const QString& kind) {
    nav.resize(800, 700);
    nav.show();
    nav.pushNamed(kind == "category" ? "/pos-category" : "/pos-unit");
    // The cast yields null if the top page's screen is not a RecordListScreen.
    auto* screen = qobject_cast<RecordListScreen*>(nav.topPage()->screen());
    return screen;
  }

 private Q_SLOTS:
  void kinds_data() {
    // The second column holds the snack text each kind shows after a delete. Cases that need only
    // the kind reuse these rows and fetch just the first column.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("deleted");
    QTest::newRow("category") << "category" << "Thành công";
    QTest::newRow("unit") << "unit" << "Thực hiện thành công";
  }

  void offlineListHasFiveEntriesAndNoCloud_data() { kinds_data(); }
  // No is_online setting is made here: the list shows five menu actions and no cloud icons, while
  // the online case below expects seven actions and one icon per row.
  void offlineListHasFiveEntriesAndNoCloud() {
    QFETCH(QString, kind);
    TestEnv env;
    addRows(kind, {{"Hộp", 0}, {"Chiếc", 0}});
    Navigator nav(PosCategoriesRoutes::routes());
    RecordListScreen* screen = openList(nav, kind);
    QTRY_COMPARE(screen->cards().size(), 2);
    std::unique_ptr<QMenu> menu(screen->menu()->buildMenu());
    QCOMPARE(menu->actions().size(), 5);
    QVERIFY(screen->findChildren<CloudIcon*>().isEmpty());

    // Nothing selected: no dialog.
    screen->handleMenuAction(BillAction::deleteSelected);
    // The short wait gives any dialog a chance to appear before checking that none did.
    QTest::qWait(50);
    QVERIFY(!confirmDialog());
    QCOMPARE(count(kind), 2);

    // The search narrows by name; the search button lists everything again.
    screen->searchField()->setText("Hộ");
    // In Qt, setText does not emit textEdited, so the signal is raised by hand to start the
    // search; "Hộ" matches only "Hộp".
    Q_EMIT screen->searchField()->textEdited("Hộ");
    QTRY_COMPARE(screen->cards().size(), 1);
    // The search button empties the field and reloads, bringing both rows back.
    screen->findChild<QToolButton*>("searchButton")->click();
    QTRY_COMPARE(screen->cards().size(), 2);
    QVERIFY(screen->searchField()->text().isEmpty());
  }

  void onlineSelectAllDeletesLocallyAndOnTheServer_data() { kinds_data(); }
  void onlineSelectAllDeletesLocallyAndOnTheServer() {
    QFETCH(QString, kind);
    QFETCH(QString, deleted);
    TestEnv env;
    FakeServer server;
    // Every request gets 200 with an empty object, so the delete succeeds whatever path it hits.
    server.setHandler([](const FakeServer::Request&) { return FakeServer::Response{200, "{}"}; });
    env.setInstallSettings({{"pos_api_base_url", server.baseUrl()}});
    env.setSetting("is_online", "1");
    storeToken();
    addRows(kind, {{"Một", 0}, {"Hai", 42}, {"Ba", 0}});
    // Only "Hai" has a server id and the synced flag, so exactly one of the three cloud icons
    // shows as synced.
    Sql::exec("UPDATE " + table(kind) + " SET synced = 1 WHERE name = 'Hai'");
    Navigator nav(PosCategoriesRoutes::routes());
    RecordListScreen* screen = openList(nav, kind);
    QTRY_COMPARE(screen->findChildren<CloudIcon*>().size(), 3);
    std::unique_ptr<QMenu> menu(screen->menu()->buildMenu());
    QCOMPARE(menu->actions().size(), 7);
    int green = 0;
    for (CloudIcon* cloud : screen->findChildren<CloudIcon*>()) green += cloud->isSynced();
    QCOMPARE(green, 1);

    screen->handleMenuAction(BillAction::selectAll);
    // Select all takes every local id, but the server list holds only the ids that exist: 42, from
    // "Hai".
    QCOMPARE(screen->selection().ids().size(), 3);
    QCOMPARE(screen->selection().backendIds(), QList<qint64>{42});
    screen->handleMenuAction(BillAction::deleteSelected);
    QTRY_VERIFY(confirmDialog());
    // The dialog text counts the local selection of three items.
    QCOMPARE(confirmDialog()->findChild<QLabel*>("confirmContent")->text(), QStringLiteral("Xóa 3 mục?"));
    confirmDialog()->findChild<QPushButton*>("confirmYes")->click();
    QTRY_COMPARE(snackText(&nav), deleted);
    QCOMPARE(count(kind), 0);
    // One bulk request carries server id 42 alone; the rows without server ids are deleted only
    // locally.
    QCOMPARE(server.requests().size(), 1);
    const QString path = kind == "category" ? "/api/category/bulk-action" : "/api/unit/bulk-action";
    QCOMPARE(server.lastRequest().path, path);
    // Both sides pass through the same dump, so only the JSON content is compared, not the raw
    // formatting.
    const Json body = JsonUtil::parse(QString::fromUtf8(server.lastRequest().body));
    QCOMPARE(JsonUtil::dump(body), JsonUtil::dump(Json{{"ids", Json::array({42})}, {"action", "delete"}}));
    // After the delete the screen leaves selection mode, and the reload shows an empty list.
    QVERIFY(!screen->selection().isSelectionMode);
    QTRY_COMPARE(screen->cards().size(), 0);
  }

  void editUpdatesTheSameRow_data() { kinds_data(); }
  void editUpdatesTheSameRow() {
    QFETCH(QString, kind);
    TestEnv env;
    addRows(kind, {{"Cũ", 0}});
    Navigator nav(PosCategoriesRoutes::routes());
    RecordListScreen* list = openList(nav, kind);
    QTRY_COMPARE(list->cards().size(), 1);
    // The edit button of the only card opens the form for that row, filled in with its name.
    list->cards()[0]->body()->findChild<QToolButton*>("editButton")->click();
    auto* form = qobject_cast<RecordFormScreen*>(nav.topPage()->screen());
    QVERIFY(form);
    QCOMPARE(form->nameField()->text(), QStringLiteral("Cũ"));
    // The spaces around the name are trimmed on save. The description box exists only on the
    // category form, so the unit form skips that step.
    form->nameField()->setText("  Mới ");
    if (auto* description = form->findChild<QPlainTextEdit*>("descriptionTextEdit")) description->setPlainText("Ghi chú");
    QTest::mouseClick(form->saveButton(), Qt::LeftButton);
    QTRY_COMPARE(nav.depth(), 1);
    QTRY_COMPARE(snackText(&nav), QStringLiteral("Lưu thành công"));
    const auto rows = Sql::select("SELECT * FROM " + table(kind));
    // The table holds one row before and after, so the edit updated in place rather than
    // inserting.
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].value("name").toString(), QStringLiteral("Mới"));
    if (kind == "category") QCOMPARE(rows[0].value("description").toString(), QStringLiteral("Ghi chú"));
    else QCOMPARE(rows[0].value("name_short").toString(), QStringLiteral("Cũ"));
  }

  void blankNameStoresNothing_data() { kinds_data(); }
  void blankNameStoresNothing() {
    QFETCH(QString, kind);
    TestEnv env;
    Navigator nav(PosCategoriesRoutes::routes());
    nav.resize(800, 700);
    nav.show();
    nav.pushNamed(kind == "category" ? "/pos-category" : "/pos-unit");
    // A record argument that is not a record opens an empty form, as for a new entry.
    nav.pushNamed(kind == "category" ? "/pos-category-add" : "/pos-unit-add", {{"record", "not a record"}});
    auto* form = qobject_cast<RecordFormScreen*>(nav.topPage()->screen());
    QVERIFY(form->nameField()->text().isEmpty());
    // A name of only spaces counts as blank: the form shows a snack, stays open at depth 2 and
    // stores nothing.
    form->nameField()->setText("   ");
    form->save();
    QCOMPARE(snackText(&nav), QStringLiteral("Vui lòng nhập tên"));
    QCOMPARE(nav.depth(), 2);
    QCOMPARE(count(kind), 0);
  }

  void defaultSwitchLeavesOneBadgedUnit() {
    TestEnv env;
    UnitModel old("Cái", "c");
    old.isDefault = 1;
    // "Cái" holds the default mark and is saved first, so "Hộp" is newer and its card comes first.
    UnitModel::save(old);
    addRows("unit", {{"Hộp", 0}});
    Navigator nav(PosCategoriesRoutes::routes());
    RecordListScreen* list = openList(nav, "unit");
    QTRY_COMPARE(list->cards().size(), 2);
    // Exactly one badge is shown: the default unit's.
    QCOMPARE(list->findChildren<QLabel*>("defaultBadge").size(), 1);
    list->cards()[0]->body()->findChild<QToolButton*>("editButton")->click();  // "Hộp", the newest
    auto* form = qobject_cast<UnitAddScreen*>(nav.topPage()->screen());
    QVERIFY(!form->defaultSwitch()->isChecked());
    // Turning the switch on and saving moves the mark to "Hộp".
    form->defaultSwitch()->setChecked(true);
    form->save();
    QTRY_COMPARE(nav.depth(), 1);
    QTRY_COMPARE(list->cards().size(), 2);
    // After the reload, the one badge sits on the first card and the table holds a single default,
    // "Hộp".
    QTRY_COMPARE(list->findChildren<QLabel*>("defaultBadge").size(), 1);
    QVERIFY(list->cards()[0]->findChild<QLabel*>("defaultBadge"));
    QCOMPARE(Sql::scalar("SELECT group_concat(name) FROM pos_units WHERE is_default = 1").toString(), QStringLiteral("Hộp"));
  }

  void twoQuickSubmitsStoreOneUnit() {
    TestEnv env;
    FakeServer server;
    // Every request succeeds with server id 9, so the upload marks the unit.
    server.setHandler([](const FakeServer::Request&) {
      return FakeServer::Response{200, R"({"data": {"id": 9, "updated_at": "2026-01-01 08:00:00"}})"};
    });
    env.setInstallSettings({{"pos_api_base_url", server.baseUrl()}});
    env.setSetting("is_online", "1");
    storeToken();
    Navigator nav(PosCategoriesRoutes::routes());
    nav.resize(800, 700);
    nav.show();
    nav.pushNamed("/pos-unit");
    nav.pushNamed("/pos-unit-add");
    auto* form = qobject_cast<UnitAddScreen*>(nav.topPage()->screen());
    QTest::qWait(20);  // the settings are read after the first frame
    form->nameField()->setText("Thùng");
    form->nameShortField()->setText("th");
    // Both Enters arrive while the first save waits for the upload.
    QTest::keyClick(form->nameShortField(), Qt::Key_Return);
    QVERIFY(!form->saveButton()->isEnabled());
    QTest::keyClick(form->nameShortField(), Qt::Key_Return);
    QTRY_COMPARE(nav.depth(), 1);
    // One row, one request and one success snack show that the second submit was dropped.
    QCOMPARE(count("unit"), 1);
    QCOMPARE(server.requests().size(), 1);
    QCOMPARE(snackText(&nav), QStringLiteral("Lưu thành công"));
  }
};

POS_TEST(CategoryUnitScreensTest)
#include "category_unit_screens_test.moc"
