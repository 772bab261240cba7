/*
 * Checks the Navigator's page stack against two small routes: "/a" shows its "id" argument and
 * "/vm" provides a SlowViewModel. A push returns a future that the pop of that page completes with
 * the popped result, or with an empty QVariant when the page is dropped another way. View models
 * exist only once something looks them up, belong to their route's scope and are disposed and
 * deleted when it closes. A model's late operation must then change nothing visible.
 */
#include <QLabel>
#include <QPointer>
#include <QPromise>
#include <QSignalSpy>
#include <QTest>

#include "config/async.h"
#include "support/test_env.h"
#include "support/test_registry.h"
#include "ui/navigator.h"

namespace {

// A view model whose operation waits on a future it is handed.
class SlowViewModel : public ViewModel {
  Q_OBJECT
 public:
  // Live SlowViewModel objects; tests expect it back at 0 once their route has closed.
  static int instances;
  SlowViewModel() { ++instances; }
  ~SlowViewModel() override { --instances; }

  QString state;
  NotifyFuture load(NotifyFuture pending) {
    // Shared with the continuation, so the model reports loading until `pending` finishes.
    auto busy = std::make_shared<BusyGuard>(this);
    return pending.then(this, [this, busy](NotifyBack result) {
      state = result.message;
      // After dispose() this emits nothing, which disposedViewModelStaysSilent checks.
      safeNotify();
      return result;
    });
  }
};
int SlowViewModel::instances = 0;

QWidget* labelled(const QString& text) { return new QLabel(text); }

RouteTable testRoutes() {
  return {{"/a", [](RouteContext& ctx) -> QWidget* { return labelled("A " + ctx.argument("id").toString()); }},
          {"/vm", [](RouteContext& ctx) -> QWidget* {
             // Only registers the type: the model is built on first lookup or read.
             ctx.provide<SlowViewModel>();
             return labelled("VM");
           }}};
}

}  // namespace

class NavigatorTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void pushCarriesArgumentsAndPopHandsBackResult() {
    Navigator nav(testRoutes());
    nav.pushNamed("/a");
    // This future is completed when this second page is popped.
    QFuture<QVariant> future = nav.pushNamed("/a", {{"id", 7}});
    QCOMPARE(nav.depth(), 2);
    QCOMPARE(nav.topPage()->routeName(), QStringLiteral("/a"));
    QCOMPARE(nav.topPage()->arguments().value("id").toInt(), 7);
    QCOMPARE(qobject_cast<QLabel*>(nav.topPage()->screen())->text(), QStringLiteral("A 7"));
    QCOMPARE(nav.currentWidget(), nav.topPage());

    QVERIFY(nav.maybePop(QVariant::fromValue(NotifyBack::ok("save_success", 12))));
    QVERIFY(future.isFinished());
    // The NotifyBack given to maybePop comes back through the QVariant with its status and data.
    const auto back = notifyBackOf(future.result());
    QVERIFY(back);
    QVERIFY(back->status);
    QCOMPARE(back->data.toInt(), 12);
    // The first page cannot be closed.
    QVERIFY(!nav.maybePop());
    QCOMPARE(nav.depth(), 1);
  }

  void unknownNameWithoutFallbackIsRefused() {
    Navigator nav(testRoutes());
    // With no matching route and no fallback, the future is finished at once and nothing is
    // pushed.
    QFuture<QVariant> f = nav.pushNamed("/nowhere");
    QVERIFY(f.isFinished());
    QCOMPARE(nav.depth(), 0);
  }

  void viewModelsAreLazyAndDisposedWithTheirRoute() {
    Navigator nav(testRoutes());
    nav.pushNamed("/a");
    nav.pushNamed("/vm");
    RoutePage* page = nav.topPage();
    QVERIFY(!page->scope()->isCreated<SlowViewModel>());
    // Looking the model up from the screen creates it; reading the scope afterwards yields that
    // same object.
    QPointer<SlowViewModel> vm = ViewModelScope::lookup<SlowViewModel>(page->screen());
    QVERIFY(vm);
    QCOMPARE(page->scope()->read<SlowViewModel>(), vm.data());
    nav.pop();
    QVERIFY(vm->isDisposed());
    QTRY_VERIFY(!vm);  // deleted with the route
    QCOMPARE(SlowViewModel::instances, 0);
  }

  // An operation that finishes after its screen has gone touches nothing.
  void disposedViewModelStaysSilent() {
    SlowViewModel vm;
    QSignalSpy changes(&vm, &ViewModel::changed);
    QPromise<NotifyBack> promise;
    promise.start();
    vm.load(promise.future());
    QVERIFY(vm.isLoading());
    // The one change is the busy state that the BusyGuard set when the load started.
    QCOMPARE(changes.count(), 1);
    vm.dispose();
    promise.addResult(NotifyBack::ok("late"));
    promise.finish();
    QTest::qWait(20);
    // The continuation still runs and stores the result, but the disposed model emits no second
    // change.
    QCOMPARE(vm.state, QStringLiteral("late"));
    QCOMPARE(changes.count(), 1);
  }

  void operationOutlivingItsRouteIsDropped() {
    Navigator nav(testRoutes());
    nav.pushNamed("/a");
    nav.pushNamed("/vm");
    QWidget* screen = nav.topPage()->screen();
    auto* vm = nav.topPage()->scope()->read<SlowViewModel>();
    QPromise<NotifyBack> promise;
    promise.start();
    vm->load(promise.future());
    nav.pop();
    QVERIFY(!Navigator::isMounted(screen));
    // Qt drops a continuation whose context object is destroyed, so the late result below reaches
    // no deleted model.
    QTRY_COMPARE(SlowViewModel::instances, 0);
    promise.addResult(NotifyBack::ok("late"));
    promise.finish();
    QTest::qWait(20);  // nothing to crash into
  }

  void popToFirstAndReplacement() {
    Navigator nav(testRoutes());
    nav.pushNamed("/a", {{"id", 1}});
    QFuture<QVariant> second = nav.pushNamed("/a", {{"id", 2}});
    nav.pushNamed("/a", {{"id", 3}});
    nav.popToFirst();
    QCOMPARE(nav.depth(), 1);
    QVERIFY(second.isFinished());
    // Pages dropped by popToFirst finish their push futures with an invalid QVariant.
    QVERIFY(!second.result().isValid());
    nav.pushNamed("/a", {{"id", 4}});
    // The top page is swapped in place, so the depth stays 2.
    nav.pushReplacementNamed("/vm");
    QCOMPARE(nav.depth(), 2);
    QCOMPARE(nav.topPage()->routeName(), QStringLiteral("/vm"));
  }

  void nestedNavigatorsFindTheirOwnAndTheRoot() {
    Navigator root(testRoutes());
    root.push([](RouteContext& ctx) -> QWidget* {
      // The inner navigator reuses the root's route table and lives as the root page's screen.
      auto* inner = new Navigator(ctx.navigator()->routes());
      inner->pushNamed("/a");
      return inner;
    });
    auto* inner = qobject_cast<Navigator*>(root.topPage()->screen());
    QVERIFY(inner);
    QWidget* screen = inner->topPage()->screen();
    // of() finds the nearest enclosing navigator, rootOf() the outermost one.
    QCOMPARE(Navigator::of(screen), inner);
    QCOMPARE(Navigator::rootOf(screen), &root);
  }
};

POS_TEST(NavigatorTest)
#include "navigator_test.moc"
