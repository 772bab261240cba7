/*
 * Points every file-based service at folders inside a per-test directory (dir_), resets the
 * settings cache, selects Vietnamese and registers the token sources. It also replaces PhoneTools'
 * wait with one that records delays. The destructor closes the database and clears the support and
 * temp paths, the cache and PhoneTools.
 */
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QPromise>

#include "config/app_paths.h"
#include "config/database_helper.h"
#include "config/install_settings.h"
#include "config/json.h"
#include "config/preferences.h"
#include "config/secure_store.h"
#include "config/settings_cache.h"
#include "config/translations.h"
#include "modules/mobiles/services/phone_tools.h"
#include "modules/users/controllers/login_forum_controller.h"
#include "modules/users/controllers/login_pos_controller.h"

TestEnv::TestEnv() {
  AppPaths::setDataDir(QStringLiteral(POS_SOURCE_DIR));
  AppPaths::setAppSupportDir(path(QStringLiteral("support")));
  Preferences::setFilePath(path(QStringLiteral("prefs/preferences.ini")));
  SecureStore::setDirectory(path(QStringLiteral("secure")));
  DatabaseHelper::instance().setDirectory(path(QStringLiteral("databases")));
  InstallSettings::setFilePath(path(QStringLiteral("installation.json")));
  resetSettingsCache();
  Translations::instance().setLanguage(QStringLiteral("vi"));
  AppPaths::setTempDir(path(QStringLiteral("tmp")));
  // As the program's start-up does: POS calls send the stored POS token, community
  // requests the community login's.
  LoginPosController::registerTokenSource();
  LoginForumController::registerCommunityLogin();
  PhoneTools::reset();
  PhoneTools::setLegacyDir(path(QStringLiteral("legacy/assets/adb")));
  // Each requested delay in ms is appended to waits_, and an already finished future is returned,
  // so code under test never really waits. The lambda captures waits_ itself, not this.
  PhoneTools::setWait([waits = waits_](int ms) {
    waits->append(ms);
    QPromise<void> done;
    done.start();
    done.finish();
    return done.future();
  });
}

TestEnv::~TestEnv() {
  DatabaseHelper::instance().close();
  AppPaths::setAppSupportDir(QString());
  resetSettingsCache();
  PhoneTools::reset();
  AppPaths::setTempDir({});
}

QString TestEnv::path(const QString& relative) const {
  // An empty relative path gives the folder itself.
  return relative.isEmpty() ? dir_.path() : QDir(dir_.path()).filePath(relative);
}

void TestEnv::setInstallSettings(const QVariantMap& values) {
  QFile file(path(QStringLiteral("installation.json")));
  // Truncate replaces the whole file, so keys from an earlier call do not survive.
  file.open(QIODevice::WriteOnly | QIODevice::Truncate);
  file.write(JsonUtil::dump(JsonUtil::fromVariant(values)).toUtf8());
  file.close();
  // Reload makes InstallSettings read the new file contents.
  InstallSettings::reload();
}

void TestEnv::setSetting(const QString& code, const QString& value) {
  Preferences::instance().setValue(QStringLiteral("setting_") + code, value);
  // The preference key is "setting_" plus the code, so setSetting("tax", "10") writes setting_tax.
  // The cache is then loaded again so readers see the value.
  loadSettingsCache();
}
