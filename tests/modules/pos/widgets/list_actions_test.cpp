/*
 * Checks the menu built by ListActions. The three fixed entries come first, followed by the extra
 * entries in the order they were passed, and each entry runs its own callback when triggered. The
 * delete entry follows the can-delete flag only in menus built after setCanDelete is called. A
 * second slot renders the menu and counts label pixels near a colour. This shows that the delete
 * entry and a coloured extra entry paint their text in that colour, while the select entry keeps
 * the menu's colour.
 */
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
    // The first argument is the can-delete flag; false here leaves the delete entry disabled. The
    // three lambdas are for select, select-all and delete, in that order, and the extra entries
    // follow them.
    ListActions actions(
        false, [&] { ran << "select"; }, [&] { ran << "all"; }, [&] { ran << "delete"; },
        {ListMenuAction{QIcon(), "Xuất", [&] { ran << "export"; }, Qt::blue},
         ListMenuAction{QIcon(), "In", [&] { ran << "print"; }, {}}});
    std::unique_ptr<QMenu> menu(actions.buildMenu());
    const auto entries = menu->actions();
    // Three fixed entries plus the two extras make five.
    QCOMPARE(entries.size(), 5);
    QCOMPARE(entries[0]->text(), QStringLiteral("Chọn"));
    // The delete entry is recognised by the key stored in its data, not by its translated text.
    QCOMPARE(entries[2]->data().toString(), QStringLiteral("ListAction.deleteSelected"));
    QVERIFY(!entries[2]->isEnabled());
    QVERIFY(entries[0]->isEnabled() && entries[1]->isEnabled());
    QCOMPARE(entries[3]->text(), QStringLiteral("Xuất"));
    QCOMPARE(entries[4]->text(), QStringLiteral("In"));
    for (QAction* a : entries) a->trigger();  // a disabled entry does not run
    // Only four names were recorded: the disabled delete entry at index 2 was skipped.
    QCOMPARE(ran, (QStringList{"select", "all", "export", "print"}));

    actions.setCanDelete(true);
    // A menu that is already built keeps its enabled states, so a new one is built to see the flag
    // change.
    std::unique_ptr<QMenu> again(actions.buildMenu());
    QVERIFY(again->actions()[2]->isEnabled());
    again->actions()[2]->trigger();
    QCOMPARE(ran.last(), QStringLiteral("delete"));
  }

  // "delete_selected" and each coloured extra entry show their label in their colour,
  // not only their icon.
  void labelsTakeTheirColour() {
    TestEnv env;
    ListActions actions(true, [] {}, [] {}, [] {}, {ListMenuAction{QIcon(), "Xuất Excel", [] {}, QColor(0, 0, 255)}});
    std::unique_ptr<QMenu> menu(actions.buildMenu());
    // Sizing the menu before grab gives each action a real geometry to sample.
    menu->adjustSize();
    const QImage image = menu->grab().toImage();
    // Pixels of the label area (right of the icon) close to `color`.
    auto labelPixels = [&](int entry, QColor color) {
      // Skipping the first 40 px leaves out the icon column, so only the label area is counted.
      const QRect r = menu->actionGeometry(menu->actions()[entry]).adjusted(40, 0, 0, 0);
      int count = 0;
      for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right() && x < image.width(); ++x) {
          const QColor c = image.pixelColor(x, y);
          // A pixel counts when its summed RGB distance to the colour is below 90. For example,
          // (0,10,240) against (0,0,255) gives 0+10+15=25, which counts.
          if (std::abs(c.red() - color.red()) + std::abs(c.green() - color.green()) + std::abs(c.blue() - color.blue()) < 90)
            ++count;
        }
      return count;
    };
    const QColor red(0xff, 0x52, 0x52);
    QCOMPARE(labelPixels(0, red), 0);  // "select" keeps the menu's colour
    // Index 2 is the delete entry, enabled because the flag was passed as true.
    QVERIFY(labelPixels(2, red) > 10);
    // Index 3 is the single extra entry, placed after the three fixed ones.
    QVERIFY(labelPixels(3, QColor(0, 0, 255)) > 10);
  }
};

POS_TEST(ListActionsTest)
#include "list_actions_test.moc"
