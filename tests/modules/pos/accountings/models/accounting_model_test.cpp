#include <QTest>

#include "modules/pos/accountings/models/accounting_model.h"
#include "support/test_registry.h"

// The dashboard's record carries no fields: nothing read, nothing written.
class AccountingModelTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void recordHasNoKeys() {
    const AccountingModel record = AccountingModel::fromMap({{"total", 5}, {"id", 1}});
    QVERIFY(record.toMap().isEmpty());
    QVERIFY(QVariant::fromValue(record).canConvert<AccountingModel>());
  }
};

POS_TEST(AccountingModelTest)
#include "accounting_model_test.moc"
