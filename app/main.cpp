#include "main.h"

#include <QDebug>

#include "config/app_paths.h"
#include "config/database_helper.h"
#include "config/translations.h"
#include "main/my_app.h"
#include "main/start_language.h"
#include "modules/route/app_routes.h"
#include "modules/settings/widgets/restart_widget.h"
#include "modules/users/controllers/login_forum_controller.h"
#include "modules/users/controllers/login_pos_controller.h"
#include "ui/app_theme.h"

QWidget* posKorbiCreateApp(const char* dataDir, int, const char* const*) {
  AppPaths::setDataDir(QString::fromUtf8(dataDir));
  // The language is chosen once per process; an in-place restart keeps it.
  Translations::instance().setLanguage(resolveStartLanguage(systemLanguageCode()));
  try {
    DatabaseHelper::instance().database();
  } catch (const DatabaseError& e) {
    qWarning().noquote() << "❌ database:" << e.text();
  }
  // The POS back-end calls send the POS login's token; the community requests read and
  // get the community login's.
  LoginPosController::registerTokenSource();
  LoginForumController::registerCommunityLogin();
  AppTheme::apply();
  return new RestartWidget([] { return new MyApp(AppRoutes::routes()); });
}
