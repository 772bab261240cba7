/*
 * Maps each settings route name to a builder that first provides the view model the screen reads
 * from the route context, then creates the screen with that context. The About page needs no view
 * model. The language route passes a factory, so its view model starts at "en" and "en_US" until
 * its screen reads the stored values.
 */
#include "modules/settings/settings_routes.h"

#include "modules/settings/viewmodels/add_view_model.h"
#include "modules/settings/viewmodels/language_view_model.h"
#include "modules/settings/viewmodels/setting_view_model.h"
#include "modules/settings/views/about_screen.h"
#include "modules/settings/views/index_screen.h"
#include "modules/settings/views/initial_setup_screen.h"
#include "modules/settings/views/language_screen.h"
#include "modules/settings/views/type_screen.h"

using namespace settings;

RouteTable SettingsRoutes::routes() {
  return {
      {QStringLiteral("/settings"),
       [](RouteContext& ctx) -> QWidget* {
         ctx.provide<SettingViewModel>();
         return new IndexScreen(ctx);
       }},
      {QStringLiteral("/settings_type"),
       [](RouteContext& ctx) -> QWidget* {
         // Provided before TypeScreen is built, because its constructor reads the AddViewModel
         // from the context.
         ctx.provide<AddViewModel>();
         return new TypeScreen(ctx);
       }},
      {QStringLiteral("/abouts"), [](RouteContext& ctx) -> QWidget* { return new AboutScreen(ctx); }},
      {QStringLiteral("/language"),
       [](RouteContext& ctx) -> QWidget* {
         // These defaults match the fallbacks of LanguageViewModel::loadFromDisk, so the screen
         // shows the same values before and after an empty load.
         ctx.provide<LanguageViewModel>([] { return new LanguageViewModel(QStringLiteral("en"), QStringLiteral("en_US")); });
         return new LanguageScreen(ctx);
       }},
      // Registered for completeness; no screen opens it.
      {QStringLiteral("/initial-setup"),
       [](RouteContext& ctx) -> QWidget* {
         ctx.provide<AddViewModel>();
         return new InitialSetupScreen(ctx);
       }},
  };
}
