#pragma once

#include <QStringList>
#include <QWidget>

#include "ui/navigator.h"

class QButtonGroup;
class QStackedWidget;

// The tabbed main frame: four tabs ("/pos", "/pos-product", "/pos-cart",
// "/pos-accounting"), each with its own navigator, all built at once and kept while
// the frame lives. The start tab follows the setting "default_tab".
class BottomMenu : public QWidget, public BackHandler {
  Q_OBJECT
 public:
  // Delay between choosing another tab and pushing a new copy of its route.
  static constexpr int kTabPushDelayMs = 50;
  static QStringList tabRoutes();

  explicit BottomMenu(const RouteTable& routes, QWidget* parent = nullptr);

  int currentIndex() const { return current_; }
  Navigator* tabNavigator(int index) const { return navigators_.value(index); }

  // A tap on a tab: the current tab returns to its first page; another tab becomes
  // current and, except the first, gets a new copy of its route pushed shortly after.
  void onTap(int index);
  // The system back action: closes the top page of the current tab when it has one;
  // the frame itself never closes.
  bool handleBack() override;

  // The tab for the setting "default_tab" (with or without the "enable_module_" prefix);
  // `current` when the value names no tab.
  static int safeTabIndex(const QString& value, int current);

 private:
  void setCurrent(int index);

  QStackedWidget* stack_;
  QButtonGroup* buttons_;
  QList<Navigator*> navigators_;
  int current_ = 0;
};
