#include <QApplication>
#include <QDir>
#include <QFile>
#include <QDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include "config/secure_store.h"
#include "config/sql.h"
#include "config/translations.h"
#include "modules/pos/pos/pos_routes.h"
#include "modules/pos/pos/viewmodels/api_load_view_model.h"
#include "modules/pos/pos/views/action_screen.h"
#include "modules/pos/pos/widgets/pos_sync_block.h"
#include "support/test_env.h"
#include "support/test_registry.h"
#include "ui/bottom_sheet.h"
#include "ui/file_dialogs.h"
#include "ui/loading_button.h"
#include "ui/navigator.h"
#include "ui/snack_bar.h"

namespace {

struct Hub {
  Navigator nav;
  explicit Hub() : nav(PosRoutes::routes()) {
    nav.resize(1200, 800);
    nav.show();
    nav.pushNamed("/pos-action");
  }
  ActionScreen* screen() { return qobject_cast<ActionScreen*>(nav.pageAt(0)->screen()); }
  pos::ApiLoadViewModel* vm() { return nav.pageAt(0)->scope()->read<pos::ApiLoadViewModel>(); }
  // The settings are read behind the screen's creation.
  void ready() { QTRY_COMPARE(screen()->companyName() == QLatin1String("Comppany"), false); }
  // Taps the backup tile and gives the sheet it opens (null when none opens in time).
  BottomSheet* openBackupSheet();
};

void tap(QWidget* w) {
  QVERIFY(w);
  QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

BottomSheet* Hub::openBackupSheet() {
  QWidget* tile = screen()->findChild<QWidget*>("tile_backup");
  if (!tile) return nullptr;
  tap(tile);
  for (int i = 0; i < 250; ++i) {
    if (BottomSheet* sheet = BottomSheet::openIn(&nav)) return sheet;
    QTest::qWait(20);
  }
  return nullptr;
}

QDialog* openDialog() {
  for (int i = 0; i < 100; ++i) {
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) return d;
    QTest::qWait(20);
  }
  return nullptr;
}

QString snackText(QWidget* window) {
  const auto bars = SnackBar::visibleIn(window);
  return bars.isEmpty() ? QString() : bars.last()->text();
}

}  // namespace

class ActionScreenTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void cleanup() { FileDialogs::setAnswer({}); }

  void offlineShowsTilesOnly() {
    TestEnv env;
    env.setSetting("company_name", "Shop");
    Hub hub;
    QCOMPARE(hub.screen()->companyName(), QStringLiteral("Comppany"));  // until the settings are read
    hub.ready();
    QCOMPARE(hub.screen()->findChildren<PosSyncBlock*>().size(), 0);
    for (const char* tile : {"tile_cart", "tile_bill_vat", "tile_guest", "tile_stock", "tile_product", "tile_api_invoice",
                             "tile_analytic", "tile_expense", "tile_setting", "tile_print", "tile_backup"})
      QVERIFY2(hub.screen()->findChild<QWidget*>(tile), tile);
  }

  void onlineShowsTwoBlocks() {
    TestEnv env;
    env.setSetting("pos_online", "1");
    env.setSetting("company_name", "Shop");
    Hub hub;
    hub.ready();
    // No token: both blocks offer the login.
    QWidget* panelBlock = nullptr;
    QWidget* hubBlock = nullptr;
    QTRY_VERIFY((panelBlock = hub.screen()->findChild<QWidget*>("panelSyncBlock")) != nullptr);
    QTRY_VERIFY((hubBlock = hub.screen()->findChild<QWidget*>("hubSyncBlock")) != nullptr);
    QTRY_VERIFY(hubBlock->findChild<LoadingButton*>("loginButton"));
    QVERIFY(panelBlock->findChild<LoadingButton*>("loginButton"));

    // A usable token: the sync buttons; the hub labels its upload "backup".
    SecureStore::instance().write("token_pos", R"({"access_token":"a","expires_at":99999999999})");
    hub.vm()->checkLogin();
    LoadingButton* hubUpload = nullptr;
    QTRY_VERIFY((hubUpload = hubBlock->findChild<LoadingButton*>("uploadButton")) != nullptr);
    QCOMPARE(hubUpload->label(), translate("backup"));
    QCOMPARE(panelBlock->findChild<LoadingButton*>("uploadButton")->label(), translate("upload_to_serve"));

    // A running download makes its buttons busy; the upload stays usable.
    hub.vm()->setLoading(true);
    for (QWidget* block : {panelBlock, hubBlock}) {
      auto* download = block->findChild<LoadingButton*>("downloadButton");
      QVERIFY(download->isBusy() && !download->isEnabled());
      QVERIFY(block->findChild<LoadingButton*>("uploadButton")->isEnabled());
    }
    // While the answer is stored: the count under the buttons, and no upload of half of it.
    hub.vm()->downloadDone = 1234;
    hub.vm()->downloadTotal = 5000;
    hub.vm()->safeNotify();
    for (QWidget* block : {panelBlock, hubBlock}) {
      QVERIFY(!block->findChild<LoadingButton*>("uploadButton")->isEnabled());
      auto* progress = block->findChild<QLabel*>("downloadProgress");
      QVERIFY(progress);
      // Widgets added to a shown screen (the blocks, their buttons) appear at the event
      // loop's next turn.
      QTRY_VERIFY(progress->isVisible());
      QVERIFY2(progress->text().contains("1.234 / 5.000"), qPrintable(progress->text()));
    }
    hub.vm()->downloadDone = hub.vm()->downloadTotal = 0;
    hub.vm()->setLoading(false);
    QVERIFY(hubBlock->findChild<LoadingButton*>("downloadButton")->isEnabled());
    QVERIFY(hubBlock->findChild<LoadingButton*>("uploadButton")->isEnabled());
    QVERIFY(!hubBlock->findChild<QLabel*>("downloadProgress")->isVisible());
  }

  void saveOffersTheCompanyNameAndReportsACancel() {
    TestEnv env;
    env.setSetting("company_name", "Cửa Hàng Số 1");
    Sql::insert("pos_products", {{"name", "A"}, {"sku", "A1"}});
    Hub hub;
    hub.ready();
    QString suggested;
    FileDialogs::setAnswer([&](FileDialogs::Kind kind, const QString& name) {
      suggested = name;
      return kind == FileDialogs::Kind::Save ? QString() : QStringLiteral("unexpected");
    });
    BottomSheet* sheet = hub.openBackupSheet();
    QVERIFY(sheet);
    QCOMPARE(sheet->findChild<QLabel*>("backupSheetTitle")->text(),
             translate("backup") + " " + translate("and") + " " + translate("restore"));
    tap(sheet->findChild<QWidget*>("entry_dowload"));
    QTRY_COMPARE(suggested, QStringLiteral("cua hang so 1.json"));
    QTRY_COMPARE(snackText(&hub.nav), translate("save_error"));
    QTRY_VERIFY(!BottomSheet::openIn(&hub.nav));

    // Chosen: the document lands where the user asked.
    const QString target = env.path("saved.json");
    FileDialogs::setAnswer([&](FileDialogs::Kind, const QString&) { return target; });
    QVERIFY((sheet = hub.openBackupSheet()) != nullptr);
    tap(sheet->findChild<QWidget*>("entry_dowload"));
    QTRY_COMPARE(snackText(&hub.nav), translate("dowload_success"));
    QVERIFY(QFile::exists(target));
  }

  // A document that cannot be built is a failed backup: no save dialog is opened.
  void unbuiltDocumentOpensNoDialog() {
    TestEnv env;
    env.setSetting("company_name", "");
    Hub hub;
    hub.ready();
    // The temporary document's place is taken by a folder: the document cannot be written.
    QVERIFY(QDir().mkpath(env.path("tmp/korbi_backup.json")));
    bool asked = false;
    FileDialogs::setAnswer([&](FileDialogs::Kind, const QString&) {
      asked = true;
      return QString();
    });
    BottomSheet* sheet = hub.openBackupSheet();
    QVERIFY(sheet);
    tap(sheet->findChild<QWidget*>("entry_dowload"));
    QTRY_COMPARE(snackText(&hub.nav), translate("backup_error"));
    QVERIFY(!asked);
    QTRY_VERIFY(!BottomSheet::openIn(&hub.nav));

    // Built again, the dialog offers a visible name for a shop without a name.
    QVERIFY(QDir().rmdir(env.path("tmp/korbi_backup.json")));
    QString suggested;
    FileDialogs::setAnswer([&](FileDialogs::Kind, const QString& name) {
      suggested = name;
      return QString();
    });
    QVERIFY((sheet = hub.openBackupSheet()) != nullptr);
    tap(sheet->findChild<QWidget*>("entry_dowload"));
    QTRY_COMPARE(suggested, QStringLiteral("korbi_backup.json"));
  }

  // The restore's main road: confirmed, a file picked, the progress over the window while
  // the worker restores (the window takes no input), then the result.
  void restoreShowsItsProgressAndItsResult() {
    TestEnv env;
    Sql::insert("pos_guests", {{"name", "Cũ"}});
    QByteArray text = "{\"tables\":{\"pos_guests\":[";
    for (int i = 1; i <= 30000; ++i) text += (i > 1 ? "," : "") + QStringLiteral("{\"id\":%1,\"name\":\"Khách %1\"}").arg(i).toUtf8();
    text += "]}}";
    const QString path = env.path("restore.json");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    Hub hub;
    hub.ready();
    FileDialogs::setAnswer([&](FileDialogs::Kind kind, const QString&) {
      return kind == FileDialogs::Kind::Open ? path : QString();
    });
    BottomSheet* sheet = hub.openBackupSheet();
    QVERIFY(sheet);
    tap(sheet->findChild<QWidget*>("entry_restore"));
    QDialog* confirm = openDialog();
    QVERIFY(confirm);
    // The till's connection holds the write lock: the restore waits for it, the window not.
    Sql::exec("BEGIN IMMEDIATE");
    QTest::mouseClick(confirm->findChild<QPushButton*>("confirmYes"), Qt::LeftButton);
    QDialog* progress = nullptr;
    QTRY_VERIFY((progress = hub.nav.window()->findChild<QDialog*>("restoreProgressDialog")) != nullptr);
    QTRY_COMPARE(QApplication::activeModalWidget(), progress);
    QTest::keyClick(progress, Qt::Key_Escape);  // cannot be closed while it runs
    QTest::qWait(200);
    QVERIFY(progress->isVisible());
    Sql::exec("COMMIT");
    QTRY_COMPARE(snackText(&hub.nav), translate("restore_success"));
    QTRY_VERIFY(!hub.nav.window()->findChild<QDialog*>("restoreProgressDialog"));
    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_guests").toInt(), 30000);
  }

  void restoreAnsweredCancelChangesNothing() {
    TestEnv env;
    Sql::insert("pos_products", {{"name", "A"}, {"sku", "A1"}});
    Hub hub;
    hub.ready();
    bool asked = false;
    FileDialogs::setAnswer([&](FileDialogs::Kind, const QString&) {
      asked = true;
      return QString();
    });
    BottomSheet* sheet = hub.openBackupSheet();
    QVERIFY(sheet);
    tap(sheet->findChild<QWidget*>("entry_restore"));
    QDialog* dialog = openDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->findChild<QPushButton*>("confirmNo")->text(), translate("cancel"));
    QCOMPARE(dialog->findChild<QPushButton*>("confirmYes")->text(), translate("agree"));
    QTest::mouseClick(dialog->findChild<QPushButton*>("confirmNo"), Qt::LeftButton);
    QTest::qWait(600);
    QVERIFY(BottomSheet::openIn(&hub.nav));
    QVERIFY(!asked);
    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_products").toInt(), 1);
  }
};

POS_TEST(ActionScreenTest)
#include "action_screen_test.moc"
