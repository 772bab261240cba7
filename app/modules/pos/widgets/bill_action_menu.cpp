/*
 * Puts a screen's menu entries behind a title-bar button. Each click builds a fresh QMenu from the
 * stored entries, filtered by the online flag at that moment. The menu pops up below the button
 * and is deleted once closed.
 */
#include "modules/pos/widgets/bill_action_menu.h"

#include <QMenu>

#include "config/translations.h"

BillActionMenu::BillActionMenu(QList<BillActionEntry> entries, std::function<void(int)> onChosen, QWidget* parent)
    : QToolButton(parent), entries_(std::move(entries)), onChosen_(std::move(onChosen)) {
  setObjectName(QStringLiteral("billActionMenu"));
  setIcon(AppIcons::icon(AppIcon::More, Qt::white));
  setIconSize(QSize(24, 24));
  setToolTip(translate(QStringLiteral("create")));
  setAutoRaise(true);
  connect(this, &QToolButton::clicked, this, [this] {
    QMenu* menu = buildMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(mapToGlobal(QPoint(0, height())));
  });
}

QMenu* BillActionMenu::buildMenu() {
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("billActionMenuPopup"));
  QStringList itemStyles;
  for (const BillActionEntry& entry : entries_) {
    // online_ is read while building, so setOnline takes effect from the next click.
    if (entry.serverOnly && !online_) continue;
    // An invalid colour falls back to dark grey 0x424242.
    const QColor color = entry.color.isValid() ? entry.color : QColor(0x42, 0x42, 0x42);
    QAction* action = menu->addAction(AppIcons::icon(entry.icon, color), translate(entry.labelKey));
    action->setData(entry.action);
    if (entry.bold) {
      QFont font = menu->font();
      font.setBold(true);
      action->setFont(font);
    }
    const int value = entry.action;
    // With no onChosen_ set, choosing an entry does nothing.
    connect(action, &QAction::triggered, this, [this, value] { if (onChosen_) onChosen_(value); });
  }
  menu->setStyleSheet(QStringLiteral("QMenu::item { padding: 6px 24px 6px 12px; }"));
  return menu;
}
