/*
 * Settings hub with three centred buttons between two stretches: language, POS settings and
 * general settings. Each button opens its route through the screen's Navigator.
 */
#include "modules/pos/pos/views/backup_screen.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "config/translations.h"
#include "ui/app_bar.h"
#include "ui/app_icons.h"
#include "ui/navigator.h"
#include "ui/route.h"

BackupScreen::BackupScreen(RouteContext&, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("backupScreen"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(new AppBar(translate(QStringLiteral("setting")), this));
  column->addStretch(1);
  // The navigator is looked up at click time, not when the button is made; a click while no
  // Navigator is found does nothing.
  auto button = [this, column](AppIcon icon, const QString& text, const char* name, std::function<void(Navigator*)> go) {
    auto* b = new QPushButton(AppIcons::icon(icon, QColor(0x1E, 0x88, 0xE5)), text, this);
    b->setObjectName(QLatin1String(name));
    b->setMinimumSize(220, 40);
    connect(b, &QPushButton::clicked, this, [this, go] {
      if (Navigator* navigator = Navigator::of(this)) go(navigator);
    });
    column->addWidget(b, 0, Qt::AlignHCenter);
  };
  // The language screen replaces this route rather than stacking on it.
  button(AppIcon::Info, QStringLiteral("Language"), "languageButton",
         [](Navigator* n) { n->pushReplacementNamed(QStringLiteral("/language")); });
  // The POS and general buttons open the same route and differ only in the "groupName" argument.
  button(AppIcon::Till, translate(QStringLiteral("pos")), "posSettingsButton", [](Navigator* n) {
    n->pushNamed(QStringLiteral("/settings_type"), {{QStringLiteral("groupName"), QStringLiteral("pos")}});
  });
  button(AppIcon::Till, translate(QStringLiteral("setting_general")), "generalSettingsButton", [](Navigator* n) {
    n->pushNamed(QStringLiteral("/settings_type"), {{QStringLiteral("groupName"), QStringLiteral("general")}});
  });
  column->addStretch(1);
}
