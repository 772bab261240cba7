/*
 * Builds the tabbed main frame: one Navigator per tab route inside a stack, and a bar of checkable
 * buttons whose group ids are the same indexes as the stack pages and navigators_. current_ is the
 * one record of the shown tab; setCurrent keeps stack page, checked button and current_ in step,
 * and both onTap and the deferred start-tab choice go through it. Back actions go to the navigator
 * at current_.
 */
#include "modules/layouts/bottom_menu.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/settings_cache.h"
#include "config/translations.h"
#include "ui/app_icons.h"
#include "ui/app_theme.h"
#include "ui/placeholder_screen.h"

QStringList BottomMenu::tabRoutes() {
  return {QStringLiteral("/pos"), QStringLiteral("/pos-product"), QStringLiteral("/pos-cart"),
          QStringLiteral("/pos-accounting")};
}

BottomMenu::BottomMenu(const RouteTable& routes, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("bottomMenu"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  stack_ = new QStackedWidget(this);
  // Every navigator is built and opened at "/" now, so each tab holds its own page stack from the
  // start; unknown routes inside a tab are built as NotFoundScreen.
  for (const QString& route : tabRoutes()) {
    auto* nav = new Navigator(routes, stack_);
    nav->setHomeRoute(route);
    nav->setUnknownRouteBuilder([](RouteContext&) -> QWidget* { return new NotFoundScreen; });
    stack_->addWidget(nav);
    navigators_ << nav;
    nav->pushNamed(QStringLiteral("/"));
  }
  layout->addWidget(stack_, 1);

  auto* bar = new QWidget(this);
  bar->setObjectName(QStringLiteral("bottomMenuBar"));
  bar->setAttribute(Qt::WA_StyledBackground);
  bar->setStyleSheet(QStringLiteral("#bottomMenuBar { background: #f3edf7; border-top: 1px solid #e0e0e0; }"
                                    " QToolButton { border: none; padding: 4px 16px; color: #49454f; }"
                                    " QToolButton:checked { color: %1; font-weight: bold; background: #e8def8;"
                                    " border-radius: 12px; }")
                         .arg(AppTheme::kSeed.name()));
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(8, 4, 8, 4);
  buttons_ = new QButtonGroup(this);
  buttons_->setExclusive(true);
  // Labels double as translation keys and button object names ("tab_sell"); labels and icons must
  // stay in the order of tabRoutes, since button id i switches to stack page i.
  const QStringList labels{QStringLiteral("sell"), QStringLiteral("product"), QStringLiteral("cart"),
                           QStringLiteral("analytic")};
  const QList<AppIcon> icons{AppIcon::Till, AppIcon::Category, AppIcon::Bag, AppIcon::Money};
  for (int i = 0; i < labels.size(); ++i) {
    auto* button = new QToolButton(bar);
    button->setObjectName(QStringLiteral("tab_%1").arg(labels[i]));
    button->setText(translate(labels[i]));
    button->setIcon(AppIcons::icon(icons[i], AppTheme::kSeed));
    button->setIconSize(QSize(24, 24));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setCheckable(true);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    buttons_->addButton(button, i);
    row->addWidget(button);
  }
  // Tab 0 is checked to match current_ = 0 before the settings are read.
  buttons_->button(0)->setChecked(true);
  connect(buttons_, &QButtonGroup::idClicked, this, &BottomMenu::onTap);
  layout->addWidget(bar);

  // The start tab waits for the settings; until then the first tab shows.
  QTimer::singleShot(0, this, [this] {
    loadSettingsCache();
    // current_ is the fallback, so a missing or unknown setting leaves whichever tab is shown at
    // that moment.
    setCurrent(safeTabIndex(getSettingSync(QStringLiteral("default_tab")), current_));
  });
}

int BottomMenu::safeTabIndex(const QString& value, int current) {
  // The first "enable_module_" goes, wherever it stands (the settings' module codes carry
  // it in front).
  QString key = value;
  const QString prefix = QStringLiteral("enable_module_");
  // indexOf finds the prefix anywhere: "enable_module_sell" and "sell" both become "sell", route
  // "/pos", index 0, while "xenable_module_sell" becomes "xsell" and matches nothing.
  const qsizetype at = key.indexOf(prefix);
  if (at >= 0) key.remove(at, prefix.size());
  static const QMap<QString, QString> routeOf{{QStringLiteral("sell"), QStringLiteral("/pos")},
                                              {QStringLiteral("product"), QStringLiteral("/pos-product")},
                                              {QStringLiteral("expense"), QStringLiteral("/pos-expense")},
                                              {QStringLiteral("accounting"), QStringLiteral("/pos-accounting")}};
  // A key missing from routeOf, or one whose route is not among tabRoutes, gives -1 here and so
  // returns `current`.
  const int index = tabRoutes().indexOf(routeOf.value(key));
  return index >= 0 ? index : current;
}

void BottomMenu::setCurrent(int index) {
  current_ = index;
  stack_->setCurrentIndex(index);
  if (QAbstractButton* button = buttons_->button(index)) button->setChecked(true);
}

void BottomMenu::onTap(int index) {
  // Out-of-range ids are dropped, so navigators_[index] below is always valid.
  if (index < 0 || index >= navigators_.size()) return;
  if (index == current_) {
    navigators_[index]->popToFirst();
    return;
  }
  setCurrent(index);
  // The first tab is only switched to; nothing is pushed onto its navigator.
  if (index == 0) return;
  // Skipped when the frame is gone by then.
  QTimer::singleShot(kTabPushDelayMs, this, [this, index] { navigators_[index]->pushNamed(tabRoutes()[index]); });
}

bool BottomMenu::handleBack() {
  navigators_[current_]->maybePop();
  // Always true: the frame consumes every back action, whether or not the tab had a page to close.
  return true;
}
