/*
 * Exercises the small helpers and widgets that the POS list screens share, each slot building one
 * piece on its own and driving it directly. Most slots create a TestEnv first; the selection and
 * elided-label slots do without one. The confirm dialog and its buttons are found through their
 * object names, and snack bars through a static look-up over a window. The amount field is fed
 * keystrokes row by row from a data table, and its text and parsed value are compared.
 */
#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "modules/pos/widgets/bill_action_menu.h"
#include "modules/pos/widgets/elided_label.h"
#include "modules/pos/widgets/list_selection.h"
#include "support/test_env.h"
#include "support/test_registry.h"
#include "ui/amount_line_edit.h"
#include "ui/snack_bar.h"
#include "ui/ui_helpers.h"

// The shared pieces of list screens: selection, the per-screen menu, the confirm dialog
// with its button keys, the plain snack bar, the amount field and the one-line title.
class ListPiecesTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void toggleFollowsBothSetsAndSelectionMode() {
    ListSelection s;
    s.toggle(std::nullopt, 9);  // no local id: ignored
    QVERIFY(!s.isSelectionMode && s.selectedBackendIds.isEmpty());
    s.toggle(1, std::nullopt);  // never uploaded: local id only
    // A row with both ids enters both sets. The first toggled row already switched selection mode
    // on.
    s.toggle(2, 20);
    QVERIFY(s.isSelectionMode);
    QCOMPARE(s.ids(), (QList<qint64>{1, 2}));
    QCOMPARE(s.backendIds(), (QList<qint64>{20}));
    // Toggling a selected row again removes it from both sets. Selection mode stays on because
    // local id 1 is still selected.
    s.toggle(2, 20);
    QCOMPARE(s.backendIds(), QList<qint64>{});
    QVERIFY(s.isSelectionMode);
    s.toggle(1, std::nullopt);  // the last one: selection mode ends
    QVERIFY(!s.isSelectionMode);

    // Rows without a local id are skipped, and rows without a backend id add only their local id.
    // So {3,30}, {4,none} and {none,50} give local ids 3 and 4 and backend id 30.
    s.selectAll(QList<ListSelection::Ids>{{3, 30}, {4, std::nullopt}, {std::nullopt, 50}});
    QCOMPARE(s.ids(), (QList<qint64>{3, 4}));
    QCOMPARE(s.backendIds(), QList<qint64>{30});
    // startSelecting drops the earlier choice and turns selection mode on with both sets empty.
    s.startSelecting();
    QVERIFY(s.isSelectionMode && s.selectedIds.isEmpty() && s.selectedBackendIds.isEmpty());
    s.selectAll(QList<ListSelection::Ids>{{5, 6}});
    // clear empties both sets and also leaves selection mode.
    s.clear();
    QVERIFY(!s.isSelectionMode && s.selectedIds.isEmpty() && s.selectedBackendIds.isEmpty());
  }

  void billActionMenuShowsServerEntriesOnlyOnline() {
    TestEnv env;
    enum class BillAction { select, deleteSelected, dowloadToApp };
    QList<BillAction> chosen;
    // Each entry gives its value, its label key and its icon, then optionally a colour, a bold
    // flag and an online-only flag. Here the second entry is red and bold, and the third is online
    // only.
    std::unique_ptr<BillActionMenu> button(BillActionMenu::create<BillAction>(
        {{BillAction::select, "select", AppIcon::CheckBox},
         {BillAction::deleteSelected, "delete_selected", AppIcon::Delete, Qt::red, true},
         {BillAction::dowloadToApp, "dowload", AppIcon::Download, {}, false, true}},
        [&](BillAction a) { chosen << a; }));
    QCOMPARE(button->toolTip(), QStringLiteral("Tạo"));
    std::unique_ptr<QMenu> offline(button->buildMenu());
    // Offline, the online-only download entry is left out of the menu.
    QCOMPARE(offline->actions().size(), 2);
    QVERIFY(offline->actions()[1]->font().bold());
    button->setOnline(true);
    std::unique_ptr<QMenu> online(button->buildMenu());
    QCOMPARE(online->actions().size(), 3);
    // Each trigger passes the entry's enum value to the callback, in menu order.
    for (QAction* a : online->actions()) a->trigger();
    QCOMPARE(chosen, (QList<BillAction>{BillAction::select, BillAction::deleteSelected, BillAction::dowloadToApp}));
  }

  void confirmDialogUsesGivenButtonKeys() {
    TestEnv env;
    QWidget window;
    window.show();
    // After the parent come the keys for the body, the title and the two buttons. The buttons then
    // show the translated texts. The returned future holds the answer.
    QFuture<bool> answer = UIHelpers::showConfirmDialog(&window, "body", "title", "cancel", "agree");
    auto* dialog = window.findChild<QDialog*>("confirmDialog");
    QVERIFY(dialog);
    QCOMPARE(dialog->findChild<QPushButton*>("confirmNo")->text(), QStringLiteral("Hủy"));
    auto* yes = dialog->findChild<QPushButton*>("confirmYes");
    QCOMPARE(yes->text(), QStringLiteral("Đồng ý"));
    yes->click();
    // Clicking the yes button completes the future with true before this line, without an event
    // loop.
    QVERIFY(answer.isFinished() && answer.result());
  }

  void plainSnackBarKeepsItsDuration() {
    TestEnv env;
    QWidget window;
    window.resize(600, 400);
    window.show();
    // The duration is given in milliseconds and is read back unchanged below.
    UIHelpers::showPlainSnackBar(&window, "Không tìm thấy: ab c", 5000);
    const auto bars = SnackBar::visibleIn(&window);
    // Exactly one bar is visible over this window.
    QCOMPARE(bars.size(), 1);
    QVERIFY(bars[0]->isPlain());
    QCOMPARE(bars[0]->durationMs(), 5000);
    QCOMPARE(bars[0]->text(), QStringLiteral("Không tìm thấy: ab c"));
  }

  void amountFieldGroupsWhatIsTyped_data() {
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<double>("value");
    // Dots group thousands and a comma marks decimals, so 1500000 shows as 1.500.000.
    QTest::newRow("grouped") << 0 << "1500000" << "1.500.000" << 1500000.0;
    QTest::newRow("decimals") << 2 << "150000,5" << "150.000,5" << 150000.5;
    // Keys beyond the allowed decimals are dropped: with one decimal, typing 12,34 stops at 12,3
    // with value 12.3.
    QTest::newRow("too many decimals refused") << 1 << "12,34" << "12,3" << 12.3;
    QTest::newRow("letters refused") << 0 << "12a" << "12" << 12.0;
  }
  void amountFieldGroupsWhatIsTyped() {
    QFETCH(int, decimals);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(double, value);
    // The constructor argument is the number of decimal places the field accepts.
    AmountLineEdit field(decimals);
    field.show();
    // keyClicks sends one key at a time, so each refused key is dropped on its own.
    QTest::keyClicks(&field, typed);
    QCOMPARE(field.text(), shown);
    QCOMPARE(field.value(), value);
  }

  void elidedLabelCutsForTheWidthItIsShownAt() {
    // The tags must appear as literal characters in fullText and the tooltip, not as bold markup.
    const QString name = QStringLiteral("<b>Ốp lưng</b> Samsung Galaxy A54 5G chống sốc viền dẻo trong suốt");
    ElidedLabel label(name);
    label.resize(120, 24);
    label.show();
    // Elision depends on the width at which the label is shown, so the slot waits until it is
    // exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&label));
    // QChar(0x2026) is the horizontal ellipsis that marks the cut.
    QVERIFY(label.shownText().endsWith(QChar(0x2026)));
    // The cut text fits within the contents rect, which excludes the margins.
    QVERIFY(label.fontMetrics().horizontalAdvance(label.shownText()) <= label.contentsRect().width());
    QCOMPARE(label.fullText(), name);
    QCOMPARE(label.toolTip(), name);
    QCOMPARE(label.textFormat(), Qt::PlainText);  // a name is never read as markup

    // Wider, the whole text; a bolder font is measured anew.
    label.resize(label.fontMetrics().horizontalAdvance(name) + 8, 24);
    // The full text's advance plus 8 px of slack is enough to show it uncut.
    QCOMPARE(label.shownText(), name);
    QFont bold = label.font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.5);
    // The larger bold font is measured again at the same width, so the text is cut once more.
    label.setFont(bold);
    QVERIFY(label.shownText().endsWith(QChar(0x2026)));
  }
};

POS_TEST(ListPiecesTest)
#include "list_pieces_test.moc"
