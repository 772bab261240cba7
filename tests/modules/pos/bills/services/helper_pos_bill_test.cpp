#include <QFile>
#include <QTest>

#include "config/app_setting_helper.h"
#include "modules/pos/bills/services/helper_pos_bill.h"
#include "modules/pos/bills/viewmodels/import_pdf_view_model.h"
#include "support/test_env.h"
#include "support/test_registry.h"

namespace {
const QString kNull = QStringLiteral("<null>");
QString shown(const std::optional<QString>& value) { return value.value_or(kNull); }
}  // namespace

// The text extractors of the PDF invoice reading, and a file that is no PDF.
class HelperPosBillTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void extractors_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("taxCode");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("address");
    QTest::newRow("plain") << "MST: 0101 234 567\nĐịa chỉ: 12 Lê Lợi, Hà Nội Email: a@b.vn\nSố hóa đơn: 0000042"
                           << "0101234567" << "0000042" << "12 Lê Lợi, Hà Nội";
    // The value runs on over ASCII letters and stops at a Vietnamese one or a comma.
    QTest::newRow("letters after the value") << "mst - 0101 ABC Đường, Số: 12/3" << "0101ABC" << "12" << kNull;
    // "MST" wins over "Mã số thuế" wherever it stands (and takes the "S" of "Số" along);
    // "Số hóa đơn" wins over "Số".
    QTest::newRow("first keyword wins") << "Mã số thuế: 999 Số: 5 xx MST: 111 Số hóa đơn: 77"
                                        << "111S" << "77" << kNull;
    QTest::newRow("any letter case, no email") << "SỐ HÓA ĐƠN 12 ĐC: Huế" << kNull << "12" << kNull;
    // Non-breaking spaces count as blanks.
    QTest::newRow("non-breaking spaces") << QString::fromUtf8("MST:\u00A00101\u00A0999 Đ") << "0101999" << kNull
                                         << kNull;
    QTest::newRow("nothing") << "" << kNull << kNull << kNull;
  }
  void extractors() {
    QFETCH(QString, text);
    QFETCH(QString, taxCode);
    QFETCH(QString, number);
    QFETCH(QString, address);
    QCOMPARE(shown(HelperPosBill::extractByKeyword(text, {"MST", "Mã số thuế"})), taxCode);
    QCOMPARE(shown(HelperPosBill::extractByKeyword(text, {"Số hóa đơn", "Invoice No", "Số"})), number);
    QCOMPARE(shown(HelperPosBill::extractBetween(text, {"Địa chỉ", "ĐC"}, {"Email"})), address);
  }

  void fileThatIsNoPdf() {
    TestEnv env;
    QFile f(env.path("x.pdf"));
    f.open(QIODevice::WriteOnly);
    f.write("not a pdf at all");
    f.close();
    ImportPdfViewModel vm;
    const NotifyBack r = vm.viewPdf(f.fileName());
    QVERIFY(!r.status);
    QVERIFY(!r.catchError.isEmpty());
    QCOMPARE(vm.selectFile([] { return std::optional<QString>(QString()); }).message, QStringLiteral("no_file_selected"));
    QCOMPARE(vm.selectFile([] { return std::optional<QString>(); }).message, QStringLiteral("not_support"));
  }
};

POS_TEST(HelperPosBillTest)

#include "helper_pos_bill_test.moc"
