/*
 * Checks the Translations singleton against language files written into a test data folder, and
 * checks that the shipped English and Vietnamese files hold the same keys. The files are written
 * before the data folder is pointed at them and before any language is chosen. A signal spy
 * records each languageChanged emission across the switches.
 */
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include "config/app_paths.h"
#include "config/json.h"
#include "config/translations.h"
#include "support/test_env.h"
#include "support/test_registry.h"

class TranslationsTest : public QObject {
  Q_OBJECT

 private:
  // Creates data/assets/langs under the test folder and writes <lang>.json there. A failing
  // QVERIFY returns from this helper only, not from the calling test.
  static void writeLang(const TestEnv& env, const QString& lang, const QByteArray& json) {
    QDir().mkpath(env.path("data/assets/langs"));
    QFile file(env.path("data/assets/langs/" + lang + ".json"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(json);
  }

 private Q_SLOTS:
  void switchesAtRunTimeWithFallback() {
    TestEnv env;
    writeLang(env, "vi", R"({"greet": "Xin chào {name}", "only_vi": "Chỉ tiếng Việt", "yes": "Có"})");
    writeLang(env, "en", R"({"greet": "Hello {name}", "yes": "Yes"})");
    AppPaths::setDataDir(env.path("data"));
    Translations& t = Translations::instance();
    QSignalSpy changed(&t, &Translations::languageChanged);

    t.setLanguage("en");
    QCOMPARE(t.language(), QStringLiteral("en"));
    QCOMPARE(translate("yes"), QStringLiteral("Yes"));
    QCOMPARE(t.text("greet", {{"name", "An"}}), QStringLiteral("Hello An"));
    QVERIFY(t.hasKey("yes"));
    // Missing in English: the Vietnamese text, but hasKey speaks of the current file only.
    QVERIFY(!t.hasKey("only_vi"));
    QCOMPARE(translate("only_vi"), QStringLiteral("Chỉ tiếng Việt"));
    // A key found in neither file comes back as itself. translateOrRaw returns text that is not a
    // key unchanged.
    QCOMPARE(translate("nowhere"), QStringLiteral("nowhere"));
    QCOMPARE(translateOrRaw("yes"), QStringLiteral("Yes"));
    QCOMPARE(translateOrRaw("Máy in lỗi"), QStringLiteral("Máy in lỗi"));

    t.setLanguage("vi");
    QCOMPARE(translate("yes"), QStringLiteral("Có"));
    QVERIFY(t.hasKey("only_vi"));

    // An unknown code leaves Vietnamese in force but still emits languageChanged, with "vi". That
    // is why the spy holds three signals.
    t.setLanguage("fr");
    QCOMPARE(t.language(), QStringLiteral("vi"));
    // translate fills no placeholders, so {name} stays as written.
    QCOMPARE(translate("greet"), QStringLiteral("Xin chào {name}"));

    QCOMPARE(changed.size(), 3);
    QCOMPARE(changed.at(0).at(0).toString(), QStringLiteral("en"));
    QCOMPARE(changed.at(2).at(0).toString(), QStringLiteral("vi"));
  }

  // Every shipped key has both an English and a Vietnamese text.
  void shippedFilesHaveTheSameKeys() {
    // Index 0 holds the English keys and index 1 the Vietnamese keys. Each list is sorted before
    // the comparison, so key order in the files does not matter.
    QStringList keys[2];
    int i = 0;
    for (const char* lang : {"en", "vi"}) {
      QFile file(QStringLiteral(POS_SOURCE_DIR "/assets/langs/%1.json").arg(lang));
      QVERIFY(file.open(QIODevice::ReadOnly));
      const Json doc = JsonUtil::parse(file.readAll());
      QVERIFY(doc.is_object());
      for (auto it = doc.begin(); it != doc.end(); ++it) {
        // Every value must be a non-empty string; the key is the failure message.
        QVERIFY2(it->is_string() && !it->get<std::string>().empty(), it.key().c_str());
        keys[i] << JsonUtil::str(it.key());
      }
      keys[i].sort();
      ++i;
    }
    QCOMPARE(keys[0], keys[1]);
  }
};

POS_TEST(TranslationsTest)
#include "translations_test.moc"
