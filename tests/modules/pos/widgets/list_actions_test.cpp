#include <QMenu>
#include <QTest>

#include "modules/pos/widgets/list_actions.h"
#include "support/test_env.h"
#include "support/test_registry.h"

class ListActionsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void entriesInOrderWithDeleteFollowingCanDelete() {
    TestEnv env;
    QStringList ran;
    ListActions actions(
        false, [&] { ran << "select"; }, [&] { ran << "all"; }, [&] { ran << "delete"; },
        {ListMenuAction{QIcon(), "Xuất", [&] { ran << "export"; }, Qt::blue},
         ListMenuAction{QIcon(), "In", [&] { ran << "print"; }, {}}});
    std::unique_ptr<QMenu> menu(actions.buildMenu());
    const auto entries = menu->actions();
    QCOMPARE(entries.size(), 5);
    QCOMPARE(entries[0]->text(), QStringLiteral("Chọn"));
    QCOMPARE(entries[2]->data().toString(), QStringLiteral("ListAction.deleteSelected"));
    QVERIFY(!entries[2]->isEnabled());
    QVERIFY(entries[0]->isEnabled() && entries[1]->isEnabled());
    QCOMPARE(entries[3]->text(), QStringLiteral("Xuất"));
    QCOMPARE(entries[4]->text(), QStringLiteral("In"));
    for (QAction* a : entries) a->trigger();  // a disabled entry does not run
    QCOMPARE(ran, (QStringList{"select", "all", "export", "print"}));

    actions.setCanDelete(true);
    std::unique_ptr<QMenu> again(actions.buildMenu());
    QVERIFY(again->actions()[2]->isEnabled());
    again->actions()[2]->trigger();
    QCOMPARE(ran.last(), QStringLiteral("delete"));
  }
};

POS_TEST(ListActionsTest)
#include "list_actions_test.moc"
