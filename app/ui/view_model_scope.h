#pragma once

#include <QObject>
#include <QWidget>
#include <functional>
#include <typeindex>
#include <vector>

#include "config/view_model.h"

// The view models of one route. The route's builder declares which view models the
// route provides; each is created when first looked up and disposed (then deleted)
// when the route is removed, so every visit starts with fresh state.
//
//   ctx.provide<CartViewModel>();                                   // default constructor
//   ctx.provide<LanguageViewModel>([] { return new LanguageViewModel("en", "en_US"); });
//   auto* vm = ctx.read<CartViewModel>();                           // in the screen
class ViewModelScope : public QObject {
  Q_OBJECT
 public:
  explicit ViewModelScope(QObject* parent = nullptr) : QObject(parent) {}
  ~ViewModelScope() override { disposeAll(); }

  template <typename T>
  void provide(std::function<T*()> factory = [] { return new T; }) {
    static_assert(std::is_base_of_v<ViewModel, T>, "view models derive from ViewModel");
    for (Entry& e : entries_)
      if (e.type == typeid(T)) {
        e.factory = [factory] { return static_cast<ViewModel*>(factory()); };
        return;
      }
    entries_.push_back({typeid(T), [factory] { return static_cast<ViewModel*>(factory()); }, nullptr});
  }

  // The view model of this type, created now when it is the first look-up; null when
  // the route does not provide it or the scope is disposed.
  template <typename T>
  T* read() {
    ViewModel* vm = find(typeid(T));
    return vm ? static_cast<T*>(vm) : nullptr;
  }
  bool provides(const std::type_index& type) const {
    for (const Entry& e : entries_)
      if (e.type == type) return true;
    return false;
  }
  // Whether the view model of this type has been created.
  template <typename T>
  bool isCreated() const {
    for (const Entry& e : entries_)
      if (e.type == typeid(T)) return e.instance != nullptr;
    return false;
  }

  // Disposes the created view models (newest first) and deletes them later.
  void disposeAll();
  bool isDisposed() const { return disposed_; }

  // The nearest scope that provides T, walking up from `widget` through the enclosing
  // routes (a screen inside a tab also sees the view models of the routes around it).
  template <typename T>
  static T* lookup(const QWidget* widget) {
    for (ViewModelScope* scope = nearest(widget); scope; scope = nearest(scope->owner()))
      if (scope->provides(typeid(T))) return scope->read<T>();
    return nullptr;
  }
  static ViewModelScope* nearest(const QWidget* widget);

 private:
  struct Entry {
    std::type_index type;
    std::function<ViewModel*()> factory;
    ViewModel* instance;
  };
  ViewModel* find(const std::type_index& type);
  const QWidget* owner() const;

  std::vector<Entry> entries_;
  std::vector<ViewModel*> created_;
  bool disposed_ = false;
};
