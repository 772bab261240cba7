#pragma once

#include <QFuture>
#include <QPromise>
#include <QStackedWidget>
#include <optional>

#include "config/notify_back.h"
#include "ui/route.h"

// A screen (or any widget on a page) that wants the system back action first implements
// this; returning true means it handled the action (the tabbed frame pops its tab).
class BackHandler {
 public:
  virtual ~BackHandler() = default;
  virtual bool handleBack() = 0;
};

// One page of a navigator: the screen of a route with the name and arguments it was
// pushed with and the route's view-model scope.
class RoutePage : public QWidget {
  Q_OBJECT
 public:
  RoutePage(QString name, QVariantMap arguments, QWidget* parent = nullptr);
  ~RoutePage() override;

  const QString& routeName() const { return name_; }
  const QVariantMap& arguments() const { return arguments_; }
  ViewModelScope* scope() const { return scope_; }
  QWidget* screen() const { return screen_; }
  // True once the page has been taken off its navigator.
  bool isRemoved() const { return removed_; }

 private:
  friend class Navigator;
  void setScreen(QWidget* screen);
  void remove(const QVariant& result);

  QString name_;
  QVariantMap arguments_;
  ViewModelScope* scope_;
  QWidget* screen_ = nullptr;
  QPromise<QVariant> result_;
  bool removed_ = false;
};

// A stack of pages with named routes. Each tab of the main frame has one, and the
// application has one above them. Screens reach theirs with `Navigator::of(this)`.
//
//   Navigator::of(this)->pushNamed("/pos-guest-add", {{"id", 3}})
//       .then(this, [this](const QVariant& result) {
//         if (auto back = notifyBackOf(result)) { UIHelpers::showSnackBar(this, *back); reload(); }
//       });
//   Navigator::of(this)->pop(QVariant::fromValue(NotifyBack::ok("save_success")));
//
// The future of a push finishes with the value given to `pop` (null when the page goes
// otherwise). `.then(this, ...)` runs only while the screen still exists.
class Navigator : public QStackedWidget {
  Q_OBJECT
 public:
  explicit Navigator(RouteTable routes, QWidget* parent = nullptr);
  ~Navigator() override;

  // "/" and an empty name stand for this route (a tab's own route).
  void setHomeRoute(const QString& name) { homeRoute_ = name; }
  // The page for a name that the table lacks; without one such a push is refused.
  void setUnknownRouteBuilder(ScreenBuilder builder) { unknownRoute_ = std::move(builder); }

  QFuture<QVariant> pushNamed(const QString& name, const QVariantMap& arguments = {});
  // Pushes a screen that is not in the table.
  QFuture<QVariant> push(const ScreenBuilder& builder, const QString& name = {}, const QVariantMap& arguments = {});
  // Replaces the top page by the named route.
  QFuture<QVariant> pushReplacementNamed(const QString& name, const QVariantMap& arguments = {});
  // Pushes the named route and removes every page below it (after a logout nothing of
  // the signed-in pages stays reachable with the back action).
  QFuture<QVariant> pushNamedAndRemoveAll(const QString& name, const QVariantMap& arguments = {});

  // Whether a page lies above the first one.
  bool canPop() const { return depth() > 1; }
  // Closes the top page with `result` when one can be closed; returns whether it did.
  bool maybePop(const QVariant& result = {});
  void pop(const QVariant& result = {}) { maybePop(result); }
  // Closes every page above the first one.
  void popToFirst();

  // The system back action: the top screen may handle it (BackHandler), else the top
  // page is closed when it can be. Returns whether anything happened.
  bool handleBack();

  int depth() const { return int(pages_.size()); }
  RoutePage* pageAt(int index) const { return pages_.value(index); }
  RoutePage* topPage() const { return pages_.isEmpty() ? nullptr : pages_.last(); }
  const RouteTable& routes() const { return routes_; }

  // The nearest navigator around `widget`, or the outermost (the application's).
  static Navigator* of(const QWidget* widget);
  static Navigator* rootOf(const QWidget* widget);
  // Whether the widget is on a page that is still on its navigator (a screen that has
  // been closed drops late results).
  static bool isMounted(const QWidget* widget);

 Q_SIGNALS:
  void pagesChanged();

 private:
  QFuture<QVariant> pushPage(const ScreenBuilder& builder, const QString& name, const QVariantMap& arguments);
  void removeTop(const QVariant& result);

  RouteTable routes_;
  QString homeRoute_;
  ScreenBuilder unknownRoute_;
  QList<RoutePage*> pages_;
};

// The NotifyBack carried by a pop result, if it carries one.
inline std::optional<NotifyBack> notifyBackOf(const QVariant& value) {
  if (value.metaType() == QMetaType::fromType<NotifyBack>()) return value.value<NotifyBack>();
  return std::nullopt;
}
