/*
 * Turns the settings index's reset tile into a menu. Clicking it opens a bottom sheet with three
 * entries: reset the first-run flags, clear every preference, or restart the interface. Each
 * entry's handler is tied to the sheet, shows a snack bar when data was removed, and closes the
 * sheet.
 */
#include "modules/settings/widgets/settings_actions.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "config/preferences.h"
#include "config/translations.h"
#include "modules/settings/widgets/restart_widget.h"
#include "ui/bottom_sheet.h"
#include "ui/ui_helpers.h"

namespace settings {

SettingsActions::SettingsActions(QWidget* parent) : SettingTile(AppIcon::Delete, translate(QStringLiteral("reset")), parent) {
  setObjectName(QStringLiteral("resetTile"));
  connect(this, &QPushButton::clicked, this, &SettingsActions::openSheet);
}

void SettingsActions::resetAllSettings() {
  Preferences& prefs = Preferences::instance();
  // Only these four keys are removed; any other preference stays.
  for (const char* key : {"setup_done", "messaging", "forum", "sales"}) prefs.remove(QString::fromLatin1(key));
}

void SettingsActions::wipeAllSettings() { Preferences::instance().clear(); }

void SettingsActions::openSheet() {
  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("settingsActionsSheet"));
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(8, 8, 8, 8);
  auto addEntry = [&](const QString& name, const QString& text) {
    auto* button = new QPushButton(text, content);
    button->setObjectName(name);
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 12px 16px; }"));
    column->addWidget(button);
    return button;
  };
  QPushButton* reset = addEntry(QStringLiteral("resetAllButton"), translate(QStringLiteral("reset_all_settings")));
  QPushButton* wipe = addEntry(QStringLiteral("wipeAllButton"), translate(QStringLiteral("wipe_all_settings")));
  QPushButton* restart = addEntry(QStringLiteral("restartButton"), QStringLiteral("Khởi động lại app"));
  BottomSheet* sheet = BottomSheet::show(this, content);

  // The snack bar belongs to the index, which outlives the sheet.
  QWidget* screen = this;
  // The sheet is the connection context, so these handlers are dropped together with it.
  connect(reset, &QPushButton::clicked, sheet, [screen, sheet] {
    resetAllSettings();
    UIHelpers::showSnackBar(screen, true, QStringLiteral("Đã xóa hết cài đặt"));
    sheet->close();
  });
  connect(wipe, &QPushButton::clicked, sheet, [screen, sheet] {
    wipeAllSettings();
    UIHelpers::showSnackBar(screen, true, QStringLiteral("Đã xóa toàn bộ dữ liệu"));
    sheet->close();
  });
  connect(restart, &QPushButton::clicked, sheet, [sheet] {
    // The sheet is closed before the restart, which discards and rebuilds the interface tree.
    sheet->close();
    RestartWidget::restartApp();
  });
}

}  // namespace settings
