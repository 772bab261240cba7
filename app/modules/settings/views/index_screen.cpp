/*
 * Builds the settings index as a scrolling column of tiles separated by dividers. Most tiles push
 * the group screen with a "groupName" argument. The two module tiles start hidden and are set
 * visible one event-loop turn later, after readModuleSwitches reloads the settings cache and reads
 * their switches. Each tile stores its divider as a property so the two hide and show together.
 */
#include "modules/settings/views/index_screen.h"

#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "config/settings_cache.h"
#include "config/translations.h"
#include "modules/settings/widgets/form_parts.h"
#include "modules/settings/widgets/setting_tile.h"
#include "modules/settings/widgets/settings_actions.h"
#include "ui/app_bar.h"
#include "ui/navigator.h"

namespace settings {

IndexScreen::IndexScreen(RouteContext&, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("settingsIndexScreen"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(new AppBar(translate(QStringLiteral("setting")), this));

  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* list = new QWidget;
  auto* column = new QVBoxLayout(list);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto add = [&](QWidget* tile) {
    // The first item gets no divider above it, so it has no "divider" property and the property
    // lookups below find nothing for it.
    if (column->count() > 0) {
      QFrame* divider = makeDivider(list);
      column->addWidget(divider);
      // A hidden tile hides its divider too.
      tile->setProperty("divider", QVariant::fromValue<QObject*>(divider));
    }
    column->addWidget(tile);
  };
  // The trailing glyph defaults to a chevron. The reconnect tile passes a different symbol.
  auto tile = [&](const QString& key, AppIcon icon, std::function<void()> onTap, const QString& trailing = QStringLiteral("›")) {
    auto* t = new SettingTile(icon, translate(key), list, trailing);
    t->setObjectName(key + QStringLiteral("Tile"));
    connect(t, &QPushButton::clicked, this, std::move(onTap));
    add(t);
    return t;
  };

  tile(QStringLiteral("setting_initial"), AppIcon::CheckBox, [this] { openGroup(QStringLiteral("initial")); });
  tile(QStringLiteral("language"), AppIcon::List,
       [this] { Navigator::of(this)->pushReplacementNamed(QStringLiteral("/language")); });
  posTile_ = tile(QStringLiteral("pos"), AppIcon::Till, [this] { openGroup(QStringLiteral("pos")); });
  posOnlineTile_ = tile(QStringLiteral("pos_online"), AppIcon::Send, [this] { openGroup(QStringLiteral("pos_online")); });
  tile(QStringLiteral("setting_general"), AppIcon::Gear, [this] { openGroup(QStringLiteral("general")); });
  tile(QStringLiteral("email_config"), AppIcon::Send, [this] { openGroup(QStringLiteral("email")); });
  // Opens the same "pos_online" group as the pos_online tile, but this tile stays visible whatever
  // that module switch says.
  tile(QStringLiteral("connect_serve"), AppIcon::Lock, [this] { openGroup(QStringLiteral("pos_online")); },
       QStringLiteral("⟳"));
  auto* reset = new SettingsActions(list);
  // Added through add, so the reset actions get a divider like the tiles do.
  add(reset);
  tile(QStringLiteral("about_app"), AppIcon::Question, [this] { Navigator::of(this)->pushNamed(QStringLiteral("/abouts")); });
  column->addStretch(1);
  scroll->setWidget(list);
  layout->addWidget(scroll, 1);

  // Until the cache has been read the module tiles stay hidden.
  for (SettingTile* t : {posTile_, posOnlineTile_}) {
    t->hide();
    if (auto* divider = qobject_cast<QWidget*>(t->property("divider").value<QObject*>())) divider->hide();
  }
  // A zero-delay timer runs the cache read after construction returns, so the screen is built
  // before the switches are read.
  QTimer::singleShot(0, this, &IndexScreen::readModuleSwitches);
}

void IndexScreen::readModuleSwitches() {
  loadSettingsCache();
  const bool posApp = getBoolSetting(QStringLiteral("enable_module_pos_app"));
  const bool posOnline = getBoolSetting(QStringLiteral("enable_module_pos_online"));
  // Each pair pairs a tile with its switch, and the tile's divider follows the same visibility.
  for (auto [t, shown] : {std::pair{posTile_, posApp}, std::pair{posOnlineTile_, posOnline}}) {
    t->setVisible(shown);
    if (auto* divider = qobject_cast<QWidget*>(t->property("divider").value<QObject*>())) divider->setVisible(shown);
  }
}

void IndexScreen::openGroup(const QString& group) {
  Navigator::of(this)->pushNamed(QStringLiteral("/settings_type"), {{QStringLiteral("groupName"), group}});
}

}  // namespace settings
