/*
 * Tests GuestModel against pos_guests in a TestEnv database. It covers saving with the tax-code
 * match, the row and server maps, paging and keyword search, the merge done by saveIntoBackend and
 * deletion by ids. The customer helper builds a guest from a name and an optional tax code. save
 * answers the stored record, which the tests check by id and by counting rows.
 */
#include <QTest>

#include "config/sql.h"
#include "modules/pos/guest/models/guest_model.h"
#include "support/test_env.h"
#include "support/test_registry.h"

class GuestModelTest : public QObject {
  Q_OBJECT

  static GuestModel customer(const QString& name, std::optional<QString> taxCode = std::nullopt) {
    // taxCode is assigned even when it is nullopt, which leaves the field unset.
    GuestModel g(name);
    g.taxCode = taxCode;
    return g;
  }

 private Q_SLOTS:
  // Saving a new guest whose tax code is already stored answers the stored guest unchanged and
  // ignores the new name and phone. The stored phone reads back as an empty string.
  void newCustomerWithAStoredTaxCodeIsNotStoredTwice() {
    TestEnv env;
    const GuestModel first = GuestModel::save(customer(QStringLiteral("Công ty A"), QStringLiteral("0101")));
    GuestModel again = customer(QStringLiteral("Other name"), QStringLiteral("0101"));
    again.phone = QStringLiteral("0909");
    const GuestModel answered = GuestModel::save(again);
    QCOMPARE(answered.id, first.id);
    QCOMPARE(answered.name, QStringLiteral("Công ty A"));
    QCOMPARE(*answered.phone, QString(""));
    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_guests").toInt(), 1);

    // A blank tax code is no tax code; an update by id ignores other rows' tax codes.
    GuestModel::save(customer(QStringLiteral("B"), QStringLiteral("   ")));
    // Both blank tax codes insert, as rows 2 and 3. Saving with id 2 and tax code 0101 then
    // updates row 2, so two rows share 0101.
    GuestModel::save(customer(QStringLiteral("C"), QStringLiteral("   ")));
    GuestModel third = customer(QStringLiteral("D"), QStringLiteral("0101"));
    third.id = 2;
    GuestModel::save(third);
    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_guests WHERE tax_code = '0101'").toInt(), 2);
    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_guests").toInt(), 3);
  }

  // The slug is the name with marks removed and lowercased. An unset email is stored as NULL but
  // reads back as an empty string, while customerRating reads back as unset.
  void rowMapsAndReading() {
    TestEnv env;
    GuestModel g(QStringLiteral("Nguyễn Văn Á"));
    g.nameSort = QStringLiteral("Á");
    const GuestModel saved = GuestModel::save(g);
    const auto row = Sql::selectOne("SELECT * FROM pos_guests WHERE id = ?", {*saved.id});
    QCOMPARE((*row)["search_slug"].toString(), QStringLiteral("nguyen van a"));
    QCOMPARE((*row)["synced"].toInt(), 0);
    QVERIFY((*row)["email"].isNull());
    const GuestModel read = *GuestModel::find(*saved.id);
    QCOMPARE(*read.email, QString(""));
    QVERIFY(read.email->isEmpty());
    QVERIFY(!read.customerRating);  // written as NULL, not the column default
    QCOMPARE(*read.nameSort, QStringLiteral("Á"));
    QCOMPARE(QString::fromStdString(g.toApiMap().begin().key()), QStringLiteral("id"));
    QStringList apiKeys;
    const Json api = g.toApiMap();
    for (auto it = api.begin(); it != api.end(); ++it) apiKeys << QString::fromStdString(it.key());
    QCOMPARE(apiKeys, (QStringList{"id", "customer_rating", "name", "name_sort", "description", "phone", "email",
                                   "address", "tax_code", "company_name", "bank_number", "bank_name", "updated_at"}));
    // Sorted so that only the key set is compared. Unlike the server map, it adds id_backend,
    // search_slug and synced.
    QStringList keys = g.toMap().keys();
    keys.sort();
    QCOMPARE(keys, (QStringList{"address", "bank_name", "bank_number", "company_name", "customer_rating", "description",
                                "email", "id", "id_backend", "name", "name_sort", "phone", "search_slug", "synced",
                                "tax_code", "updated_at"}));

    // Text in the integer rating column makes find throw DatabaseError instead of answering a
    // guest.
    Sql::exec("UPDATE pos_guests SET customer_rating = 'many'");
    QVERIFY_THROWS_EXCEPTION(DatabaseError, GuestModel::find(*saved.id));
  }

  // 45 guests come back newest id first in pages of 20: page 2 runs from 25 to 6 and page 3 holds
  // the last 5.
  void pagesAndKeyword() {
    TestEnv env;
    for (int i = 1; i <= 45; ++i) {
      GuestModel g(QStringLiteral("Khách %1").arg(i));
      if (i == 7) g.address = QStringLiteral("Hà Nội");
      if (i == 8) g.phone = QStringLiteral("0912 345");
      GuestModel::save(g);
    }
    const auto second = GuestModel::getPage(QString(), 2);
    QCOMPARE(second.size(), 20);
    QCOMPARE(*second.first().id, 25);
    QCOMPARE(*second.last().id, 6);
    QCOMPARE(GuestModel::getPage(QString(), 3).size(), 5);

    // Used as typed: the address counts for the list, not for the picker's search.
    QCOMPARE(GuestModel::getPage(QStringLiteral("Hà Nội"), 1).size(), 1);
    QCOMPARE(GuestModel::searchByKeyword(QStringLiteral("Hà Nội")).size(), 0);
    // searchByKeyword matches part of a phone, so 0912 finds guest 8.
    QCOMPARE(GuestModel::searchByKeyword(QStringLiteral("0912")).size(), 1);
    QCOMPARE(GuestModel::searchByKeyword(QStringLiteral("khach 4")).size(), 7);  // 4, 40..45 by slug
    QCOMPARE(GuestModel::getPage(QStringLiteral(" khach 4"), 1).size(), 0);       // not trimmed
    // An empty keyword lists all 45 newest first, so the picker's search is not cut at 20.
    const auto all = GuestModel::searchByKeyword(QString());
    QCOMPARE(all.size(), 45);
    QCOMPARE(*all.first().id, 45);
  }

  void serverUpdateKeepsWhatTheServerDidNotSend() {
    TestEnv env;
    // A guest without a server id is not stored by saveIntoBackend.
    GuestModel::saveIntoBackend(customer(QStringLiteral("No server id")));
    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_guests").toInt(), 0);

    GuestModel local(QStringLiteral("Anh Bình"));
    local.idBackEnd = 70;
    local.email = QStringLiteral("binh@example.com");
    local.companyName = QStringLiteral("Bình Phát");
    local.bankNumber = QStringLiteral("123");
    local.bankName = QStringLiteral("VCB");
    local.customerRating = 4;
    local.phone = QStringLiteral("0901");
    const qint64 id = *GuestModel::save(local).id;
    Sql::exec("UPDATE pos_guests SET synced = 1");

    // What the full download carries: server id, names, description, phone, address, tax code.
    GuestModel fromServer(QStringLiteral("Anh Bình (mới)"));
    // Matched by server id 70, the local row takes the new name and phone and keeps its email,
    // company, bank and rating, while synced drops back to 0.
    fromServer.idBackEnd = 70;
    fromServer.phone = QStringLiteral("0902");
    GuestModel::saveIntoBackend(fromServer);
    const GuestModel stored = *GuestModel::find(id);
    QCOMPARE(stored.name, QStringLiteral("Anh Bình (mới)"));
    QCOMPARE(*stored.phone, QStringLiteral("0902"));
    QCOMPARE(*stored.email, QStringLiteral("binh@example.com"));
    QCOMPARE(*stored.companyName, QStringLiteral("Bình Phát"));
    QCOMPARE(*stored.bankNumber, QStringLiteral("123"));
    QCOMPARE(*stored.bankName, QStringLiteral("VCB"));
    QCOMPARE(*stored.customerRating, 4);
    QCOMPARE(*stored.synced, 0);

    GuestModel other(QStringLiteral("Chị Lan"));
    other.idBackEnd = 71;
    // An unknown server id, 71, inserts a new row.
    GuestModel::saveIntoBackend(other);
    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_guests").toInt(), 2);
    QVERIFY(GuestModel::getByIdBackEnd(71));
  }

  void deleteMultipleByIds() {
    TestEnv env;
    for (int i = 0; i < 3; ++i) GuestModel::save(customer(QStringLiteral("G")));
    // Empty ids delete nothing. Of 1, 3 and 9 only the first two exist, which leaves one of the
    // three rows.
    QCOMPARE(GuestModel::deleteMultipleByIds({}), 0);
    QCOMPARE(GuestModel::deleteMultipleByIds({1, 3, 9}), 2);
    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_guests").toInt(), 1);
  }
};

POS_TEST(GuestModelTest)
#include "guest_model_test.moc"
