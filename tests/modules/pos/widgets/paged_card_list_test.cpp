#include <QCheckBox>
#include <QLabel>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>

#include "modules/pos/widgets/expandable_card.h"
#include "modules/pos/widgets/paged_card_list.h"
#include "support/test_registry.h"

namespace {

struct Row {
  qint64 id;
  bool isExpanded = false;
};

// A list over `rows` whose next page adds twenty rows (up to `total`) when asked.
struct Rig {
  QList<Row> rows;
  ListSelection selection;
  PagedCardList list;
  int total = 200;
  int loads = 0;
  bool loading = false;
  int page = 0;
  int cardHeight = 60;
  int bodiesBuilt = 0;

  Rig() {
    list.resize(400, 300);
    list.canLoadMore = [this] { return !loading && int(rows.size()) < total; };
    list.onLoadMore = [this] { ++loads; };
    list.setRows(rows, [](const Row& r) { return r.id; }, [this](int i) {
      auto* head = new QLabel(QString::number(rows[i].id));
      head->setFixedHeight(cardHeight);
      auto* card = new ExpandableCard(head, [this] {
        ++bodiesBuilt;
        return new QLabel(QStringLiteral("body"));
      });
      card->setProperty("rowId", rows[i].id);
      return card;
    });
    list.setSelection(&selection, [this](int i) { return ListSelection::Ids{rows[i].id, std::nullopt}; });
  }
  // The view model's answer to a load: the next page of rows, then the notification.
  void addPage() {
    ++page;
    for (int i = 0; i < 20 && rows.size() < total; ++i) rows << Row{qint64(rows.size() + 1)};
    list.sync(page, false, int(rows.size()) < total);
  }
  void settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }
};

}  // namespace

class PagedCardListTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // A list built hidden (a tab behind another at start) pages through nothing, however
  // short its first page is; shown, it asks for one page.
  void hiddenListDoesNotPage() {
    QStackedWidget tabs;
    tabs.resize(400, 2000);
    auto* front = new QWidget;
    tabs.addWidget(front);
    Rig rig;
    rig.cardHeight = 5;  // the first page stands far short of the view's end
    tabs.addWidget(&rig.list);
    tabs.setCurrentWidget(front);
    tabs.show();
    rig.addPage();
    rig.settle();
    QTest::qWait(20);
    QCOMPARE(rig.loads, 0);
    tabs.setCurrentWidget(&rig.list);
    QTRY_COMPARE(rig.loads, 1);
    rig.list.setParent(nullptr);  // the rig owns it
  }

  // Shown, the next page is asked for only once the end is in view, and once per
  // answer however often the view moves meanwhile.
  void loadsWhenTheEndIsInViewOneAtATime() {
    Rig rig;
    rig.list.show();
    rig.addPage();
    rig.settle();
    QCOMPARE(rig.loads, 0);  // twenty cards of 60 px: the end is far below
    QScrollBar* bar = rig.list.verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    QTRY_COMPARE(rig.loads, 1);
    for (int i = 0; i < 5; ++i) {
      bar->setValue(bar->maximum() - 1 - i % 2);
      rig.list.maybeLoadMore();
      rig.settle();
    }
    QCOMPARE(rig.loads, 1);
    rig.addPage();
    bar->setValue(bar->maximum());
    QTRY_COMPARE(rig.loads, 2);
  }

  // A further page adds its cards below: the cards shown stay the same widgets at the
  // same place; the paging entry goes once nothing more is left.
  void appendKeepsTheCardsShown() {
    Rig rig;
    rig.total = 30;
    rig.list.show();
    rig.addPage();
    rig.settle();
    ExpandableCard* first = rig.list.cards().first();
    ExpandableCard* last = rig.list.cards().last();
    const QRect lastPlace(rig.list.cardTop(last), 0, last->width(), last->height());
    rig.addPage();
    rig.settle();
    QCOMPARE(rig.list.cards().size(), 30);
    QCOMPARE(rig.list.cards().first(), first);
    QCOMPARE(QRect(rig.list.cardTop(last), 0, last->width(), last->height()), lastPlace);
    QVERIFY(rig.list.pagingEntry()->isHidden());
    QVERIFY(rig.list.emptyLabel()->isHidden());
  }

  // A tap opens a card (kept in its row through a rebuild); a long press starts the
  // selection, whose check boxes come with a rebuild; a tap then toggles. Only an open
  // card's body is ever built.
  void tapsOpenAndSelect() {
    Rig rig;
    rig.list.show();
    rig.addPage();
    QCOMPARE(rig.bodiesBuilt, 0);
    Q_EMIT rig.list.cards()[1]->tapped();
    QVERIFY(rig.rows[1].isExpanded);
    QVERIFY(rig.list.cards()[1]->isExpanded());
    QCOMPARE(rig.bodiesBuilt, 1);
    QVERIFY(rig.list.cards()[1]->body()->isVisibleTo(rig.list.cards()[1]));
    Q_EMIT rig.list.cards()[0]->longPressed();
    QVERIFY(rig.selection.isSelectionMode);
    QVERIFY(rig.selection.isSelected(1));
    QVERIFY(rig.list.cards()[0]->isSelected());
    QVERIFY(rig.list.cards()[1]->isExpanded());  // built anew, still open
    QCOMPARE(rig.bodiesBuilt, 2);
    Q_EMIT rig.list.cards()[2]->tapped();
    QVERIFY(rig.selection.isSelected(3));
    QVERIFY(!rig.rows[2].isExpanded);
    rig.list.selectAll();
    QCOMPARE(rig.selection.selectedIds.size(), 20);
    rig.list.clearSelection();
    QVERIFY(!rig.selection.isSelectionMode);
    QVERIFY(!rig.list.cards()[0]->isSelected());
  }

  // A list of long pages builds its cards a batch per turn, each turn giving the window
  // its go; the next page is asked for only once every card is built. A row may take a
  // tap itself (a link in the card) before the list opens or selects it.
  void cardsPerTurnAndOwnTaps() {
    Rig rig;
    rig.list.resize(400, 4000);  // the whole page stands within the view: its end is in view
    rig.list.setCardsPerTurn(8);
    QSet<int> taken;
    PagedCardList::Rows rows;
    rows.count = [&rig] { return int(rig.rows.size()); };
    rows.key = [&rig](int i) { return rig.rows[i].id; };
    rows.build = [&rig](int i) { return new ExpandableCard(new QLabel(QString::number(rig.rows[i].id)), ExpandableCard::BodyFactory([] { return new QWidget; })); };
    rows.expanded = [&rig](int i) { return &rig.rows[i].isExpanded; };
    rows.tap = [&taken](int i) { return taken.contains(i); };
    rig.list.setRows(std::move(rows));
    rig.list.show();
    rig.addPage();
    QCOMPARE(rig.list.cards().size(), 8);
    QCoreApplication::processEvents();
    QCOMPARE(rig.loads, 0);
    QTRY_COMPARE(rig.list.cards().size(), 20);
    QTRY_COMPARE(rig.loads, 1);

    taken << 3;
    Q_EMIT rig.list.cards()[3]->tapped();
    QVERIFY(!rig.rows[3].isExpanded);
    Q_EMIT rig.list.cards()[4]->tapped();
    QVERIFY(rig.rows[4].isExpanded);
  }

  // No row and nothing more: the empty state, once a load has answered (not before).
  void emptyStateAfterALoad() {
    Rig rig;
    rig.total = 0;
    rig.list.show();
    rig.list.setPaging(false, true);
    QVERIFY(rig.list.emptyLabel()->isHidden());
    QVERIFY(!rig.list.pagingEntry()->isHidden());  // busy
    rig.list.sync(1, false, false);
    QVERIFY(!rig.list.emptyLabel()->isHidden());
    QVERIFY(rig.list.pagingEntry()->isHidden());
  }
};

POS_TEST(PagedCardListTest)
#include "paged_card_list_test.moc"
