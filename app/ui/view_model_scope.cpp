/*
 * Creates each view model the route provides on its first look-up, parents it to the scope and
 * records the creation order so that disposal runs newest first. Once the scope is disposed, every
 * look-up returns null.
 */
#include "ui/view_model_scope.h"

#include "ui/navigator.h"

ViewModel* ViewModelScope::find(const std::type_index& type) {
  if (disposed_) return nullptr;
  for (Entry& e : entries_) {
    if (e.type != type) continue;
    if (!e.instance) {
      e.instance = e.factory();
      e.instance->setParent(this);
      created_.push_back(e.instance);
    }
    return e.instance;
  }
  return nullptr;
}

void ViewModelScope::disposeAll() {
  if (disposed_) return;
  disposed_ = true;
  // Walking the creation list backwards disposes a view model before any view model that was
  // created earlier than it.
  for (auto it = created_.rbegin(); it != created_.rend(); ++it) {
    (*it)->dispose();
    (*it)->deleteLater();
  }
  created_.clear();
  for (Entry& e : entries_) e.instance = nullptr;
}

const QWidget* ViewModelScope::owner() const {
  // The scope belongs to a page; the search continues above that page.
  auto* page = qobject_cast<const QWidget*>(parent());
  return page ? page->parentWidget() : nullptr;
}

// Returns the scope of the first RoutePage at or above the widget. lookup then starts again from
// owner() to climb past that page.
ViewModelScope* ViewModelScope::nearest(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget())
    if (auto* page = qobject_cast<const RoutePage*>(w)) return page->scope();
  return nullptr;
}
