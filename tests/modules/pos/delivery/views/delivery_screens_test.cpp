/*
 * Drives the carrier screens through the navigator built from the delivery routes. Each test opens
 * the list at /pos-delivery and reaches the form by the add button, by a card tap or by a direct
 * push. It then fills the form's named line edits and checks the navigator depth, the snack text
 * and the pos_deliveries rows. The tests expect the first saved carrier to get id 1, so they rely
 * on the table being empty when each TestEnv starts. A good save pops back to depth 1, while a
 * refused one leaves the form at depth 2.
 */
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "config/sql.h"
#include "modules/pos/delivery/models/delivery_model.h"
#include "modules/pos/delivery/pos_delivery_routes.h"
#include "modules/pos/delivery/views/add_screen.h"
#include "modules/pos/delivery/views/index_screen.h"
#include "modules/pos/widgets/expandable_card.h"
#include "support/test_env.h"
#include "support/test_registry.h"
#include "ui/navigator.h"
#include "ui/snack_bar.h"

// The carrier list and form driven through their routes.
class DeliveryScreensTest : public QObject {
  Q_OBJECT

  static QString snackText(QWidget* window) {
    // Takes the last visible bar, so a newer message wins over an older one still showing. It
    // answers an empty string when none is up, which lets QTRY_COMPARE keep polling.
    const auto bars = SnackBar::visibleIn(window);
    return bars.isEmpty() ? QString() : bars.last()->text();
  }
  static delivery::IndexScreen* openList(Navigator& nav) {
    // The cast answers null if the top screen is not a delivery::IndexScreen, and the callers
    // would then fail on first use.
    nav.resize(900, 700);
    nav.show();
    nav.pushNamed("/pos-delivery");
    return qobject_cast<delivery::IndexScreen*>(nav.topPage()->screen());
  }
  static QLineEdit* field(QWidget* form, const char* name) { return form->findChild<QLineEdit*>(name); }

 private Q_SLOTS:
  // The key and secret fields must mask what is typed. The name and URL are typed with spaces
  // around them and must be stored trimmed, while the secret is stored exactly as typed.
  void newCarrierFromTheList() {
    TestEnv env;
    Navigator nav(PosDeliveryRoutes::routes());
    delivery::IndexScreen* list = openList(nav);
    list->findChild<QToolButton*>("addButton")->click();
    QTRY_COMPARE(nav.depth(), 2);
    QWidget* form = nav.topPage()->screen();
    QCOMPARE(field(form, "apiKeyLineEdit")->echoMode(), QLineEdit::Password);
    QCOMPARE(field(form, "apiSecretLineEdit")->echoMode(), QLineEdit::Password);
    field(form, "nameLineEdit")->setText("  Giao Nhanh ");
    field(form, "apiUrlLineEdit")->setText(" https://ship.example ");
    field(form, "apiKeyLineEdit")->setText("k-1");
    field(form, "apiSecretLineEdit")->setText("s-1");
    form->findChild<QCheckBox*>("defaultSwitch")->setChecked(true);
    // The first QPushButton found in the form is taken as its save button.
    form->findChild<QPushButton*>()->click();
    QTRY_COMPARE(nav.depth(), 1);
    QTRY_COMPARE(snackText(&nav), QStringLiteral("Lưu thành công"));
    // A carrier saved with the default switch on shows a defaultBadge widget on the list.
    QTRY_COMPARE(list->cards().size(), 1);
    QVERIFY(list->findChild<QWidget*>("defaultBadge"));
    // The first carrier on an empty table gets id 1.
    const DeliveryModel saved = *DeliveryModel::find(1);
    QCOMPARE(saved.name, QStringLiteral("Giao Nhanh"));
    QCOMPARE(saved.apiUrl, QStringLiteral("https://ship.example"));
    QCOMPARE(saved.apiSecret, QStringLiteral("s-1"));
  }

  // A carrier stored with server id 31 opens prefilled from its card. After renaming, the save
  // must update row 1 in place and keep both the local id and id_backend, rather than add a second
  // row.
  void tapOpensTheCarrierAndTheEditKeepsBothIds() {
    TestEnv env;
    DeliveryModel carrier;
    carrier.idBackend = 31;
    carrier.name = QStringLiteral("Giao Nhanh");
    carrier.apiUrl = QStringLiteral("https://ship.example");
    carrier.apiKey = QStringLiteral("k-1");
    carrier.apiSecret = QStringLiteral("s-1");
    DeliveryModel::save(carrier);
    Navigator nav(PosDeliveryRoutes::routes());
    delivery::IndexScreen* list = openList(nav);
    QTRY_COMPARE(list->cards().size(), 1);
    // The card's tapped signal is emitted directly instead of simulating a mouse press.
    Q_EMIT list->cards()[0]->tapped();
    QTRY_COMPARE(nav.depth(), 2);
    auto* form = qobject_cast<delivery::AddScreen*>(nav.topPage()->screen());
    QCOMPARE(field(form, "apiUrlLineEdit")->text(), QStringLiteral("https://ship.example"));
    QCOMPARE(field(form, "apiKeyLineEdit")->text(), QStringLiteral("k-1"));
    QCOMPARE(field(form, "apiSecretLineEdit")->text(), QStringLiteral("s-1"));
    field(form, "nameLineEdit")->setText("Giao Chậm");
    // save() is called on the form directly, not through its button.
    form->save();
    QTRY_COMPARE(nav.depth(), 1);
    const auto rows = Sql::select("SELECT * FROM pos_deliveries");
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0]["id"].toInt(), 1);
    QCOMPARE(rows[0]["id_backend"].toInt(), 31);
    QCOMPARE(rows[0]["name"].toString(), QStringLiteral("Giao Chậm"));
    QCOMPARE(DeliveryModel::find(1)->apiSecret, QStringLiteral("s-1"));
  }

  // A name made only of spaces counts as blank: the form shows the refusal text, stays pushed and
  // writes no row.
  void blankNameIsRefused() {
    TestEnv env;
    Navigator nav(PosDeliveryRoutes::routes());
    openList(nav);
    nav.pushNamed("/pos-delivery-add");
    auto* form = qobject_cast<delivery::AddScreen*>(nav.topPage()->screen());
    field(form, "nameLineEdit")->setText("   ");
    form->save();
    // A plain QCOMPARE, not QTRY, so the refusal must already show when save() returns.
    QCOMPARE(snackText(&nav), QStringLiteral("Vui lòng nhập tên"));
    QCOMPARE(nav.depth(), 2);
    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_deliveries").toInt(), 0);
  }
};

POS_TEST(DeliveryScreensTest)
#include "delivery_screens_test.moc"
