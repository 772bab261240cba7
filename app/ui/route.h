#pragma once

#include <QMap>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>

#include "ui/view_model_scope.h"

class Navigator;

// What a screen builder receives: the route's name and arguments, its view-model scope
// and the navigator that shows it.
class RouteContext {
 public:
  RouteContext(QString name, QVariantMap arguments, ViewModelScope* scope, Navigator* navigator)
      : name_(std::move(name)), arguments_(std::move(arguments)), scope_(scope), navigator_(navigator) {}

  const QString& name() const { return name_; }
  const QVariantMap& arguments() const { return arguments_; }
  QVariant argument(const QString& key, const QVariant& fallback = {}) const { return arguments_.value(key, fallback); }
  ViewModelScope* scope() const { return scope_; }
  Navigator* navigator() const { return navigator_; }

  template <typename T>
  void provide(std::function<T*()> factory = [] { return new T; }) {
    scope_->provide<T>(std::move(factory));
  }
  template <typename T>
  T* read() const {
    return scope_->read<T>();
  }

 private:
  QString name_;
  QVariantMap arguments_;
  ViewModelScope* scope_;
  Navigator* navigator_;
};

// Builds the screen of a route. The builder declares the route's view models with
// `ctx.provide<T>()` and returns the screen (without parent; the page takes it). While
// the screen is being constructed it has no parent yet: it uses `ctx.read<T>()` and
// `ctx.navigator()` there, and `Navigator::of(this)` / `ViewModelScope::lookup<T>(this)`
// later.
using ScreenBuilder = std::function<QWidget*(RouteContext&)>;

// A module's route table: route name to screen builder.
using RouteTable = QMap<QString, ScreenBuilder>;

// Adds the entries of `from` to `into`; an entry of `from` replaces one of the same name.
inline void mergeRoutes(RouteTable& into, const RouteTable& from) { into.insert(from); }
