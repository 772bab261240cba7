/*
 * Keeps a stack of RoutePage widgets in a QStackedWidget: a push builds a page, lets the screen
 * builder create its screen with a RouteContext carrying the page's scope, and shows the page on
 * top. Each page's promise starts at construction and its future is what the push returns; it
 * finishes with the pop result when the page is removed, or with a null value when a page that was
 * never removed is destroyed. Removed pages dispose their view models and are deleted later, and
 * pagesChanged follows each change to the stack.
 */
#include "ui/navigator.h"

#include <QDebug>
#include <QVBoxLayout>

#include "config/async.h"

RoutePage::RoutePage(QString name, QVariantMap arguments, QWidget* parent)
    : QWidget(parent), name_(std::move(name)), arguments_(std::move(arguments)), scope_(new ViewModelScope(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  result_.start();
}

RoutePage::~RoutePage() {
  // The destructor body runs before the page's child widgets are destroyed, so view models go
  // first.
  scope_->disposeAll();
  if (!removed_) {
    result_.addResult(QVariant());
    result_.finish();
  }
}

void RoutePage::setScreen(QWidget* screen) {
  screen_ = screen;
  if (screen) layout()->addWidget(screen);
}

void RoutePage::remove(const QVariant& result) {
  removed_ = true;
  scope_->disposeAll();
  result_.addResult(result);
  result_.finish();
}

Navigator::Navigator(RouteTable routes, QWidget* parent) : QStackedWidget(parent), routes_(std::move(routes)) {}

Navigator::~Navigator() {
  // Pages go newest first, as they would be popped.
  while (!pages_.isEmpty()) delete pages_.takeLast();
}

QFuture<QVariant> Navigator::pushNamed(const QString& name, const QVariantMap& arguments) {
  // With a home route set, both "" and "/" push that route; without one they are looked up as
  // given.
  const QString resolved = (name.isEmpty() || name == QLatin1String("/")) && !homeRoute_.isEmpty() ? homeRoute_ : name;
  auto it = routes_.constFind(resolved);
  if (it != routes_.constEnd()) return pushPage(*it, resolved, arguments);
  if (unknownRoute_) return pushPage(unknownRoute_, resolved, arguments);
  qWarning().noquote() << "❌ no route named" << resolved;
  return readyFuture<QVariant>(QVariant());
}

QFuture<QVariant> Navigator::push(const ScreenBuilder& builder, const QString& name, const QVariantMap& arguments) {
  return pushPage(builder, name, arguments);
}

QFuture<QVariant> Navigator::pushReplacementNamed(const QString& name, const QVariantMap& arguments) {
  RoutePage* old = topPage();
  QFuture<QVariant> future = pushNamed(name, arguments);
  // The old page goes only when the push actually added a page, so a refused name leaves the stack
  // as it was.
  if (old && topPage() != old) {
    pages_.removeOne(old);
    removeWidget(old);
    old->remove(QVariant());
    old->hide();
    old->deleteLater();
    Q_EMIT pagesChanged();
  }
  return future;
}

QFuture<QVariant> Navigator::pushNamedAndRemoveAll(const QString& name, const QVariantMap& arguments) {
  const QList<RoutePage*> old = pages_;
  QFuture<QVariant> future = pushNamed(name, arguments);
  // Skipped when the push was refused, so a bad name never leaves the navigator without pages.
  if (topPage() && !old.contains(topPage())) {
    // Newest first, as they would be popped.
    for (auto it = old.crbegin(); it != old.crend(); ++it) {
      RoutePage* page = *it;
      pages_.removeOne(page);
      removeWidget(page);
      page->remove(QVariant());
      page->hide();
      page->deleteLater();
    }
    Q_EMIT pagesChanged();
  }
  return future;
}

QFuture<QVariant> Navigator::pushPage(const ScreenBuilder& builder, const QString& name, const QVariantMap& arguments) {
  auto* page = new RoutePage(name, arguments);
  QFuture<QVariant> future = page->result_.future();
  RouteContext context(name, arguments, page->scope(), this);
  page->setScreen(builder ? builder(context) : nullptr);
  pages_.append(page);
  addWidget(page);
  setCurrentWidget(page);
  Q_EMIT pagesChanged();
  return future;
}

void Navigator::removeTop(const QVariant& result) {
  // Callers check canPop first, so at least two pages exist and one remains afterwards.
  RoutePage* page = pages_.takeLast();
  removeWidget(page);
  page->hide();
  page->remove(result);
  // The page may be the sender of the signal that closes it: delete it later.
  page->deleteLater();
  if (RoutePage* top = topPage()) setCurrentWidget(top);
}

bool Navigator::maybePop(const QVariant& result) {
  if (!canPop()) return false;
  removeTop(result);
  Q_EMIT pagesChanged();
  return true;
}

void Navigator::popToFirst() {
  if (!canPop()) return;
  while (canPop()) removeTop(QVariant());
  Q_EMIT pagesChanged();
}

bool Navigator::handleBack() {
  // Only the top page's screen widget itself is asked; other widgets on the page are not searched.
  if (RoutePage* top = topPage())
    if (auto* handler = dynamic_cast<BackHandler*>(top->screen()))
      if (handler->handleBack()) return true;
  return maybePop();
}

Navigator* Navigator::of(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget())
    if (auto* nav = qobject_cast<Navigator*>(const_cast<QWidget*>(w))) return nav;
  return nullptr;
}

Navigator* Navigator::rootOf(const QWidget* widget) {
  Navigator* found = nullptr;
  for (const QWidget* w = widget; w; w = w->parentWidget())
    if (auto* nav = qobject_cast<Navigator*>(const_cast<QWidget*>(w))) found = nav;
  return found;
}

bool Navigator::isMounted(const QWidget* widget) {
  if (!widget) return false;
  for (const QWidget* w = widget; w; w = w->parentWidget())
    if (auto* page = qobject_cast<const RoutePage*>(w))
      if (page->isRemoved()) return false;
  return true;
}
