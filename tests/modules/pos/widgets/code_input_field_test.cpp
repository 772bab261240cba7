#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "config/app_setting_helper.h"
#include "config/async.h"
#include "modules/pos/widgets/code_input_field.h"
#include "support/key_script.h"
#include "support/test_env.h"
#include "support/test_registry.h"
#include "ui/navigator.h"
#include "ui/snack_bar.h"

namespace {
// A field with a fake clock (each keystroke `gapMs` later) and a lookup that counts its
// calls and knows the SKUs in `known`; looked up by code it also knows their forms.
struct Rig {
  QWidget window;
  CodeInputField* field;
  qint64 now = 1'000'000;
  qint64 gapMs = 5;
  int lookups = 0;
  QStringList known{"8934567890123", "IP14", "SN1", "CAPSAC"};
  QStringList submitted;
  QList<QVariantMap> quick;

  explicit Rig(CodeInputField::Settings settings = {}) {
    settings.onSubmit = [this](const QString& code) { submitted << code; };
    settings.onChanged = [](const QString&) {};
    window.resize(800, 400);
    field = new CodeInputField(settings, &window);
    field->setClock([this] { return now += gapMs; });
    field->setLookup([this](const QString& code, CodeInputField::LookupBy by) -> std::optional<ProductModel> {
      ++lookups;
      if (known.contains(code)) return ProductModel("Sản phẩm", code);
      const QString formed = AppSettingHelper::createSku(code);
      if (by == CodeInputField::LookupBy::Code && known.contains(formed)) return ProductModel("Sản phẩm", formed);
      return std::nullopt;
    });
    field->setDeviceReaders({});
    window.show();
  }
  void type(const QString& text) { QTest::keyClicks(field->controller(), text); }
  QString selected() const { return field->controller()->selectedText(); }
};
}  // namespace

class CodeInputFieldTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void scannerInputIsLookedUpOnceAndHandedOverAtOnce() {
    TestEnv env;
    Rig rig;
    rig.type("8934567890123");
    QCOMPARE(rig.lookups, 0);  // the pause gathers the keystrokes
    QVERIFY(rig.field->firePauseTimer());
    QCOMPARE(rig.lookups, 1);
    QCOMPARE(rig.submitted, QStringList{"8934567890123"});
    QVERIFY(rig.field->controller()->text().isEmpty());
    QVERIFY(!rig.field->isHandOverTimerActive());
  }

  void typedInputWaitsASecondAndShortTextIsNotLookedUp() {
    TestEnv env;
    Rig rig;
    rig.gapMs = 200;
    rig.type("ab");
    QVERIFY(rig.field->firePauseTimer());
    QCOMPARE(rig.lookups, 0);
    rig.field->controller()->clear();
    rig.type("IP14");
    rig.field->firePauseTimer();
    QCOMPARE(rig.lookups, 1);
    QVERIFY(rig.submitted.isEmpty());
    QVERIFY(rig.field->fireHandOverTimer());
    QCOMPARE(rig.submitted, QStringList{"IP14"});
    QVERIFY(rig.field->controller()->text().isEmpty());
  }

  void unmatchedCodeNoticeOnlyForCodesWithSigns_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("notice");
    QTest::newRow("letters and digits") << "AB12" << false;
    QTest::newRow("dash") << "ab-12" << true;
    QTest::newRow("blank") << "ab 12" << true;
  }
  void unmatchedCodeNoticeOnlyForCodesWithSigns() {
    QFETCH(QString, code);
    QFETCH(bool, notice);
    TestEnv env;
    Rig rig;
    rig.type(code);
    rig.field->firePauseTimer();
    const auto bars = SnackBar::visibleIn(&rig.window);
    QCOMPARE(bars.size(), notice ? 1 : 0);
    if (notice) {
      QVERIFY(bars[0]->isPlain());
      QCOMPARE(bars[0]->durationMs(), 5000);
      QVERIFY(bars[0]->text().endsWith(": " + code));
    }
    QCOMPARE(rig.field->controller()->text(), code);
  }

  void enterHandsOverOnceAndCachesTheLookup() {
    TestEnv env;
    Rig rig;
    // Scanned, Enter before the pause ended: the pause must not bring the code again.
    rig.type("8934567890123");
    QTest::keyClick(rig.field->controller(), Qt::Key_Return);
    QVERIFY(!rig.field->firePauseTimer());
    QCOMPARE(rig.submitted, QStringList{"8934567890123"});
    // Typed, looked up after the pause, then Enter: handed over once, from the cache.
    rig.gapMs = 200;
    rig.type("IP14");
    rig.field->firePauseTimer();
    QTest::keyClick(rig.field->controller(), Qt::Key_Return);
    QVERIFY(!rig.field->fireHandOverTimer());
    QCOMPARE(rig.submitted, (QStringList{"8934567890123", "IP14"}));
    QCOMPARE(rig.lookups, 2);
  }

  // Typed text may be a name being searched, so its pause takes only an exact code; a scan
  // and Enter mean a code and take it in any form. A code meant so that matches nothing
  // stays selected for the next scan to replace; typed search text is left alone.
  void whereACodeCountsInAnyForm_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("submitted");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<int>("lookups");
    QTest::newRow("typed exact") << "IP14" << "typed" << "IP14" << false << 1;
    QTest::newRow("typed other form") << "ip-14" << "typed" << "" << false << 1;
    QTest::newRow("typed unknown") << "ZZ99" << "typed" << "" << false << 1;
    QTest::newRow("scanned other form") << "ip-14" << "scanned" << "ip-14" << false << 1;
    QTest::newRow("scanned unknown") << "8930000000001" << "scanned" << "" << true << 1;
    // The pause asked for the exact SKU; Enter asks again only for another form.
    QTest::newRow("Enter other form") << "ip-14" << "enter" << "ip-14" << false << 2;
    QTest::newRow("Enter unknown") << "ZZ99" << "enter" << "" << true << 1;
  }
  void whereACodeCountsInAnyForm() {
    QFETCH(QString, text);
    QFETCH(QString, how);
    QFETCH(QString, submitted);
    QFETCH(bool, selected);
    QFETCH(int, lookups);
    TestEnv env;
    Rig rig;
    rig.gapMs = how == "scanned" ? 5 : 200;
    rig.type(text);
    QVERIFY(rig.field->firePauseTimer());
    if (how == "enter")  // after the pause: its exact look-up must not answer for Enter
      QTest::keyClick(rig.field->controller(), Qt::Key_Return);
    else
      rig.field->fireHandOverTimer();
    QCOMPARE(rig.submitted, submitted.isEmpty() ? QStringList{} : QStringList{submitted});
    QCOMPARE(rig.field->controller()->text(), submitted.isEmpty() ? text : QString());
    QCOMPARE(rig.selected(), selected ? text : QString());
    QCOMPARE(rig.lookups, lookups);
    if (!selected) return;
    rig.gapMs = 5;
    rig.type("SN1");  // the next scan
    QTest::keyClick(rig.field->controller(), Qt::Key_Return);
    QCOMPARE(rig.submitted, QStringList{"SN1"});
  }

  // A person's writing stays typed whatever fast changes it holds (an input method's
  // Backspace and retype, a committed word, a key repeat, keys rolled over): after the
  // pause only the exact SKU counts, nothing is sold although the form's code of the text
  // (CAPSAC) is known, and the text stays unselected, so the next key adds to it.
  void personsInputStaysTyped_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("text");
    for (const auto& [name, steps, text] : KeyScript::personsInput()) QTest::newRow(name) << steps << text;
  }
  void personsInputStaysTyped() {
    QFETCH(QStringList, steps);
    QFETCH(QString, text);
    TestEnv env;
    Rig rig;
    rig.field->setClock([&rig] { return rig.now; });
    KeyScript::play(rig.field->controller(), rig.now, steps);
    QCOMPARE(rig.field->controller()->text(), text);
    QVERIFY(rig.field->firePauseTimer());
    QVERIFY(!rig.field->isHandOverTimerActive());
    QCOMPARE(rig.lookups, 1);
    QVERIFY(rig.submitted.isEmpty());
    QVERIFY(!rig.field->controller()->hasSelectedText());
    KeyScript::play(rig.field->controller(), rig.now, {"150|k|1"});
    QCOMPARE(rig.field->controller()->text(), text + "1");
  }

  // A scan is the keys since the last pause longer than a scanner's, when a run of at
  // least four keys at a scanner's pace is among them: sold in any form, in place of
  // whatever was typed before it, however the scanner paused inside it, once its stretch
  // ends: after the field's pause, or before the next key after the scanner's longest
  // pause goes in, which starts new text (a second scan, a person's letter). Keys at a
  // person's pace, pairs rolled over among them, are typed text: looked up as it stands,
  // never selected.
  void aScanIsAWholeTextOfFastKeys_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("sold");
    QTest::addColumn<QString>("left");  // in the field after the pause
    const QString ean = QStringLiteral("8934567890123");
    const QStringList scan{"500|k|8", "4|k|934567890123"};
    QTest::newRow("scan") << QStringList{"500|k|c", "4|k|ap-sac"} << QStringList{"cap-sac"} << "";
    QTest::newRow("scan over the selected text")
        << QStringList{"150|k|abcd", "150|a|", "500|k|c", "4|k|ap-sac"} << QStringList{"cap-sac"} << "";
    QTest::newRow("scan after emptying the field")
        << QStringList{"150|k|ab", "150|b|2", "500|k|c", "4|k|ap-sac"} << QStringList{"cap-sac"} << "";
    QTest::newRow("scanner's pause after the 5th key")
        << QStringList{"500|k|8", "4|k|9345", "80|k|6", "4|k|7890123"} << QStringList{ean} << "";
    QTest::newRow("scanner's pauses around one key")
        << QStringList{"500|k|8", "4|k|934", "80|k|5", "80|k|6", "4|k|7890123"} << QStringList{ean} << "";
    QTest::newRow("a stray key a second before a scan")
        << QStringList{"500|k|x", "1000|k|c", "4|k|ap-sac"} << QStringList{"cap-sac"} << "";
    QTest::newRow("typed text a second before a scan")
        << QStringList{"500|k|s", "150|k|ac", "1000|k|8", "4|k|9345", "80|k|6", "4|k|7890123"} << QStringList{ean} << "";
    // A scanner with no end key, and the next thing after its longest pause, before the
    // field's own.
    for (int gapMs : {210, 250, 290})
      QTest::newRow(qPrintable(QStringLiteral("a second scan %1 ms later").arg(gapMs)))
          << scan + QStringList{QStringLiteral("%1|k|c").arg(gapMs), "4|k|ap-sac"} << QStringList{ean, "cap-sac"} << "";
    QTest::newRow("a second scan 250 ms later, with Enter")
        << scan + QStringList{"250|k|c", "4|k|ap-sac", "4|e|"} << QStringList{ean, "cap-sac"} << "";
    QTest::newRow("a person's letter 250 ms later") << scan + QStringList{"250|k|x"} << QStringList{ean} << "x";
    QTest::newRow("a Backspace 250 ms later") << scan + QStringList{"250|b|1"} << QStringList{ean} << "";
    // Any change but the next key's character at the end ends the stretch, however soon.
    QTest::newRow("an input method's word right behind it") << scan + QStringList{"20|c|cáp"} << QStringList{ean} << "cáp";
    QTest::newRow("a fast pair, then slow keys") << QStringList{"500|k|c", "4|k|a", "150|k|p-sac"} << QStringList{} << "cap-sac";
    // A known code, but fewer fast keys than a scan has: typed text, too short to look up.
    QTest::newRow("three fast keys") << QStringList{"500|k|S", "4|k|N1"} << QStringList{} << "SN1";
    // Keys stamped before the ones typed before them tell nothing of their pace: three
    // fast keys on each side of the step are no scan, nor one together (CAPSAC would sell).
    QTest::newRow("a clock that steps back")
        << QStringList{"500|k|c", "4|k|ap", "-4|k|s", "4|k|ac"} << QStringList{} << "capsac";
  }
  void aScanIsAWholeTextOfFastKeys() {
    QFETCH(QStringList, steps);
    QFETCH(QStringList, sold);
    QFETCH(QString, left);
    TestEnv env;
    Rig rig;
    rig.field->setClock([&rig] { return rig.now; });
    KeyScript::play(rig.field->controller(), rig.now, steps);
    rig.field->firePauseTimer();
    QVERIFY(!rig.field->isHandOverTimerActive());
    QCOMPARE(rig.submitted, sold);
    QCOMPARE(rig.field->controller()->text(), left);
    QVERIFY(!rig.field->controller()->hasSelectedText());
  }

  // An Enter or Tab within the scanner's longest pause behind a scan ends it: all of the
  // scan's keys since the last pause longer than a scanner's, however the scanner paused
  // inside it, never only its last run, and nothing typed before it (a search with quick
  // pairs, an input method's word, a stray key). Nothing when the keys before it are a
  // person's (no run of a scan's length among them), or when it comes after that pause.
  void anEndKeyClosesTheCodeTheTextHolds_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("endGapMs");
    QTest::addColumn<QString>("code");
    const QString scan = QStringLiteral("3|k|934567890123");
    const QString ean = QStringLiteral("8934567890123");
    QTest::newRow("scan") << QStringList{"500|k|8", scan} << 3 << ean;
    QTest::newRow("scanner's pause after the 5th key") << QStringList{"500|k|8", "3|k|9345", "80|k|6", "3|k|7890123"} << 3 << ean;
    QTest::newRow("scanner's pause after the 2nd key") << QStringList{"500|k|8", "3|k|9", "80|k|3", "3|k|4567890123"} << 3 << ean;
    QTest::newRow("scanner's pauses around one key")
        << QStringList{"500|k|8", "3|k|934", "80|k|5", "80|k|6", "3|k|7890123"} << 3 << ean;
    QTest::newRow("scanner's pause before its last two keys") << QStringList{"500|k|8", "3|k|9345678901", "80|k|2", "3|k|3"} << 3 << ean;
    QTest::newRow("typed text, then a scan paused after its 5th key")
        << QStringList{"500|k|s", "150|k|ac", "1000|k|8", "3|k|9345", "80|k|6", "3|k|7890123"} << 3 << ean;
    QTest::newRow("search with a quick pair at the start, then a scan")
        << QStringList{"500|k|i", "20|k|p", "150|k|hone", "900|k|8", scan} << 3 << ean;
    QTest::newRow("search with a quick pair in the middle, then a scan")
        << QStringList{"500|k|i", "150|k|p", "20|k|h", "150|k|one", "900|k|8", scan} << 3 << ean;
    QTest::newRow("search with two quick pairs, then a scan")
        << QStringList{"500|k|i", "20|k|p", "150|k|h", "150|k|o", "20|k|n", "150|k|e", "900|k|8", scan} << 3 << ean;
    QTest::newRow("input method's word, then a scan") << QStringList{"500|c|cáp", "900|k|8", scan} << 3 << ean;
    QTest::newRow("a stray key a second before a scan") << QStringList{"500|k|i", "1000|k|8", scan} << 3 << ean;
    QTest::newRow("a quick pair, then a scan") << QStringList{"500|k|i", "20|k|p", "900|k|8", scan} << 3 << ean;
    QTest::newRow("a quick end key after a search") << QStringList{"500|k|i", "20|k|p", "150|k|hone"} << 20 << "";
    QTest::newRow("a held key's repeat ends the scan") << QStringList{"500|k|8", scan, "3|r|3"} << 3 << "";
    // A scanner may pause before its end key as anywhere in its code.
    QTest::newRow("end key after the scanner's pause") << QStringList{"500|k|8", scan} << 80 << ean;
    QTest::newRow("end key at the scanner's longest pause") << QStringList{"500|k|8", scan} << 200 << ean;
    QTest::newRow("end key after longer than a scanner pauses") << QStringList{"500|k|8", scan} << 201 << "";
    QTest::newRow("an end key a moment after a search") << QStringList{"500|k|i", "20|k|p", "150|k|hone"} << 80 << "";
    QTest::newRow("end key before the last key") << QStringList{"500|k|8", scan} << -2 << "";
  }
  void anEndKeyClosesTheCodeTheTextHolds() {
    QFETCH(QStringList, steps);
    QFETCH(int, endGapMs);
    QFETCH(QString, code);
    TestEnv env;
    Rig rig;
    rig.field->setClock([&rig] { return rig.now; });
    KeyScript::play(rig.field->controller(), rig.now, steps);
    QCOMPARE(rig.field->codeEndedBy(KeyMoment::at(rig.now + endGapMs)), code);
  }

  // The owner empties the field when it took the goods another way: what the text had
  // started (the pause, a typed match waiting for its hand-over) must not sell them again.
  void clearDropsThePauseAndTheWaitingHandOver() {
    TestEnv env;
    Rig rig;
    rig.gapMs = 200;
    rig.type("IP14");
    QVERIFY(rig.field->firePauseTimer());
    QVERIFY(rig.field->isHandOverTimerActive());
    rig.field->clear();
    QVERIFY(!rig.field->fireHandOverTimer());
    rig.type("IP14");
    rig.field->clear();
    QVERIFY(!rig.field->firePauseTimer());
    QVERIFY(rig.submitted.isEmpty());
    QVERIFY(rig.field->controller()->text().isEmpty());
  }

  // The cashier goes on typing after a match: the hand-over must not sell the shorter
  // code nor empty the field; the longer text gets its own look-up.
  void handOverOnlySellsTheTextStillInTheField() {
    TestEnv env;
    Rig rig;
    rig.gapMs = 200;
    rig.known << "IP14P";
    rig.type("IP14");
    QVERIFY(rig.field->firePauseTimer());
    rig.type("P");
    QVERIFY(rig.field->fireHandOverTimer());
    QVERIFY(rig.submitted.isEmpty());
    QCOMPARE(rig.field->controller()->text(), QStringLiteral("IP14P"));
    QVERIFY(rig.field->firePauseTimer());
    QVERIFY(rig.field->fireHandOverTimer());
    QCOMPARE(rig.submitted, QStringList{"IP14P"});
  }

  void cachedMissIsForgottenWhenShownAgain() {
    TestEnv env;
    Rig rig;
    rig.type("NEW1");
    rig.field->firePauseTimer();
    rig.known << "NEW1";  // created on the product tab meanwhile
    rig.field->hide();
    rig.field->show();
    QTest::keyClick(rig.field->controller(), Qt::Key_Return);
    QCOMPARE(rig.submitted, QStringList{"NEW1"});
    QCOMPARE(rig.lookups, 2);
  }

  void quickProductRefusesZeroPriceAndHandsOverTheMap() {
    TestEnv env;
    CodeInputField::Settings settings;
    QList<QVariantMap> handed;
    settings.enableQuickProduct = true;
    settings.onQuickAdd = [&](const QVariantMap& map) {
      handed << map;
      return QFuture<void>(readyFuture(0).then([](int) {}));
    };
    Rig rig(settings);
    QVERIFY(rig.field->quickButton());
    rig.field->controller()->setText("ốp lưng ");
    QDialog* dialog = rig.field->showQuickAddDialog("ốp lưng");
    QPointer<QDialog> guard(dialog);
    QCOMPARE(dialog->findChild<QLineEdit*>("quickNameLineEdit")->text(), QStringLiteral("ốp lưng"));
    QTest::keyClicks(dialog->findChild<QLineEdit*>("quickPriceInLineEdit"), "20000");
    auto* add = dialog->findChild<QPushButton*>("quickAddButton");
    add->click();
    QVERIFY(handed.isEmpty() && guard);
    QTest::keyClicks(dialog->findChild<QLineEdit*>("quickPriceOutLineEdit"), "35000");
    add->click();
    QCOMPARE(handed.size(), 1);
    const QVariantMap expected{{"id", QVariant()}, {"sku", "ốp lưng "}, {"name", "ốp lưng"}, {"price_in", 20000.0},
                               {"price", 35000.0}, {"quantity", 1}, {"type", "quick"}};
    QCOMPARE(handed[0], expected);
    QVERIFY(rig.field->controller()->text().isEmpty());
    QTRY_VERIFY(!guard);
  }

  void deviceSerialSubmitsOrOpensTheForm() {
    TestEnv env;
    QStringList submitted;
    RouteTable routes;
    CodeInputField* field = nullptr;
    routes.insert("/till", [&](RouteContext&) -> QWidget* {
      CodeInputField::Settings s;
      s.onSubmit = [&](const QString& code) { submitted << code; };
      field = new CodeInputField(s);
      return field;
    });
    routes.insert("/pos-product-add", [](RouteContext&) -> QWidget* { return new QLabel("form"); });
    Navigator nav(routes);
    nav.resize(800, 600);
    nav.show();
    nav.pushNamed("/till");
    int calls = 0;
    auto reader = [&calls](QString serial) {
      return [serial, &calls] {
        ++calls;
        Json map = Json::object();
        if (!serial.isEmpty()) map["SerialNumber"] = serial.toStdString();
        return readyFuture(map);
      };
    };
    field->setLookup([](const QString& code, CodeInputField::LookupBy) -> std::optional<ProductModel> {
      if (code == "SN1") return ProductModel("Điện thoại", "SN1");
      return std::nullopt;
    });
    field->setDeviceReaders({reader(""), reader("SN1")});  // no phone on the first reader
    QFuture<void> both = field->loadDevices();
    QTRY_VERIFY(both.isFinished());
    QCOMPARE(calls, 2);
    QCOMPARE(submitted, QStringList{"SN1"});
    QVERIFY(field->controller()->text().isEmpty());

    field->setDeviceReaders({reader("SN9")});
    QFuture<void> one = field->loadDevices();
    QTRY_VERIFY(one.isFinished());
    QCOMPARE(nav.topPage()->routeName(), QStringLiteral("/pos-product-add"));
    QVERIFY(nav.topPage()->arguments().isEmpty());
    QCOMPARE(field->controller()->text(), QStringLiteral("SN9"));
  }
};

POS_TEST(CodeInputFieldTest)
#include "code_input_field_test.moc"
