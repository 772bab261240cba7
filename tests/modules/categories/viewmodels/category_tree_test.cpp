/*
 * Tests the local side of the community menu. CategoryMenuViewModel::buildCategoryTree reads the
 * categories table into nested maps, loadCategories keeps that result in categories, and the
 * expansion state is kept per server id. The post queries over the posts and comments tables are
 * checked too, along with PostViewModel, which loads one category's posts into postList. Rows are
 * written directly through Sql or saveCategory, so no server is involved.
 */
#include <QSignalSpy>
#include <QTest>

#include "config/async.h"
#include "config/sql.h"
#include "modules/categories/models/post_queries.h"
#include "modules/categories/viewmodels/api_load_view_model.h"
#include "modules/categories/viewmodels/category_menu_view_model.h"
#include "modules/categories/viewmodels/post_view_model.h"
#include "support/test_env.h"
#include "support/test_registry.h"

using categories::CategoryMenuViewModel;

// The category tree of the community menu, its expansion, and the post lists.
class CategoryTreeTest : public QObject {
  Q_OBJECT

  static qint64 add(const QString& name, const QVariant& parent, const QVariant& idBackend = {}) {
    // Inserts a row and returns its local id; parent is the parent's local id, and an empty
    // QVariant stores a null parent.
    return Sql::insert(QStringLiteral("categories"), {{"name", name}, {"parent_id", parent}, {"id_backend", idBackend}});
  }
  static QStringList names(const QVariantList& nodes) {
    QStringList out;
    for (const QVariant& n : nodes) out << n.toMap()["name"].toString();
    return out;
  }

 private Q_SLOTS:
  void rootsAndChildrenInDescendingNameOrder() {
    TestEnv env;
    const qint64 phones = add("Điện thoại", {}, 1);
    add("Apple", phones, 2);
    add("Samsung", phones, 3);
    // Both a null parent and parent 0 make a root; a parent id that exists nowhere (999) leaves
    // the row out of the tree.
    add("Phụ kiện", 0, 4);
    add("Orphan", 999, 5);
    const QVariantList tree = CategoryMenuViewModel::buildCategoryTree();
    // SQLite's text order: "Đ" sorts after every Latin letter.
    QCOMPARE(names(tree), QStringList({"Điện thoại", "Phụ kiện"}));
    const QVariantMap node = tree[0].toMap();
    QCOMPARE(names(node["children"].toList()), QStringList({"Samsung", "Apple"}));
    // Each node carries exactly these keys, and children is a list of nodes in the same form.
    QCOMPARE(QStringList(node.keys()), QStringList({"children", "content", "id", "id_backend", "name", "parent_id"}));
  }

  // Two id-less categories of one name share a row, so the child's download points the
  // row at itself; rows on a parent cycle are shown nowhere and nothing loops.
  void selfLoopsAndCyclesAreShownNowhere() {
    TestEnv env;
    categories::ApiLoadViewModel loader;
    QVERIFY(loader.saveCategory(Json::parse(R"([{"id": null, "name": "Khác", "children": [{"id": 0, "name": "Khác"}]},
                                                 {"id": 8, "name": "Apple"}])")).status);
    // The child record has id 0 and the same name as its id-less parent, so it is matched to the
    // parent's row and sets that row's parent_id to the row's own id.
    const auto row = Sql::selectOne(QStringLiteral("SELECT id, parent_id FROM categories WHERE name = 'Khác'"));
    QCOMPARE(row->value("parent_id"), row->value("id"));

    const qint64 a = add("A", {});
    const qint64 b = add("B", a);
    // Making A the child of B closes a two-row cycle; C hangs under B, so it cannot be reached
    // from any root either.
    Sql::update(QStringLiteral("categories"), {{"parent_id", b}}, QStringLiteral("id = ?"), {a});  // A <-> B
    add("C", b);
    QCOMPARE(names(CategoryMenuViewModel::buildCategoryTree()), QStringList({"Apple"}));

    CategoryMenuViewModel vm;
    // loadCategories gives the same single-node tree and has finished loading by the time it
    // returns.
    vm.loadCategories();
    QCOMPARE(vm.categories.size(), 1);
    QVERIFY(!vm.isLoading());
  }

  void expansionIsKeyedByServerId() {
    CategoryMenuViewModel vm;
    QSignalSpy changed(&vm, &ViewModel::changed);
    QVERIFY(!vm.isExpanded(5));
    vm.toggleExpanded(5);
    QVERIFY(vm.isExpanded(5));
    vm.toggleExpanded(QVariant());
    // A null id and 0 share the key 0, so toggling the null id and then 0 opens and closes the
    // same entry; each of the three toggles emits changed once.
    QVERIFY(vm.isExpanded(0));  // every category without a server id shares 0
    vm.toggleExpanded(0);
    QVERIFY(!vm.isExpanded(QVariant()));
    QCOMPARE(changed.count(), 3);
  }

  void postListsAndComments() {
    TestEnv env;
    for (auto [backend, category, sort] : {std::tuple{1, 7, 3}, {3, 7, 1}, {2, 8, 9}})
      categories::insertOrUpdatePost({{"id_backend", backend}, {"category_id", category}, {"sort", sort}});
    auto backends = [](const QList<QVariantMap>& rows) {
      QList<int> out;
      for (const auto& r : rows) out << r["id_backend"].toInt();
      return out;
    };
    // One category's posts come as 3 then 1 (sort 1 before sort 3); a null category lists every
    // post, here as 2, 1, 3 (sort 9, 3, 1).
    QCOMPARE(backends(categories::getPosts(7)), QList<int>({3, 1}));
    QCOMPARE(backends(categories::getPosts(QVariant())), QList<int>({2, 1, 3}));
    // getPostDetail looks a post up by backend id, and getComments returns only the comments whose
    // object_id matches.
    QCOMPARE(backends(categories::getPostDetail(1)), QList<int>({1}));

    Sql::insert(QStringLiteral("comments"), {{"object_id", 1}, {"content", "hay"}});
    Sql::insert(QStringLiteral("comments"), {{"object_id", 2}, {"content", "khác"}});
    QCOMPARE(categories::getComments(1).size(), 1);

    categories::PostViewModel posts;
    QVERIFY(awaitFuture(posts.loadPosts(8)).status);
    QCOMPARE(backends(posts.postList), QList<int>({2}));
  }
};

POS_TEST(CategoryTreeTest)
#include "category_tree_test.moc"
