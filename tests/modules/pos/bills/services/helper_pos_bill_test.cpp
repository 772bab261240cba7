#include <QFile>
#include <QTest>

#include "config/app_setting_helper.h"
#include "config/async.h"
#include "modules/pos/bills/services/helper_pos_bill.h"
#include "modules/pos/bills/services/pdf_budget.h"
#include "modules/pos/bills/viewmodels/import_pdf_view_model.h"
#include "support/minimal_pdf.h"
#include "support/test_env.h"
#include "support/test_registry.h"

namespace {
const QString kNull = QStringLiteral("<null>");
QString shown(const std::optional<QString>& value) { return value.value_or(kNull); }

// A PDF of `pages` pages of one text line each; `extra` goes in as one more object and
// `size` replaces the object count of the cross-reference table and trailer.
QByteArray pdf(int pages, const QByteArray& extra = {}, qint64 size = 0) {
  return MinimalPdf::build(
      pages, [](int p) { return "BT /F1 10 Tf 40 800 Td (MST: 0101 page " + QByteArray::number(p + 1) + ") Tj ET"; },
      extra, size);
}

// A Flate stream object that inflates to `bytes` zero bytes.
QByteArray inflatingTo(qint64 bytes) {
  const QByteArray packed = qCompress(QByteArray(bytes, '\0'), 9).mid(4);  // zlib data without Qt's size prefix
  return "<< /Length " + QByteArray::number(packed.size()) + " /Filter /FlateDecode >>\nstream\n" + packed +
         "\nendstream";
}
}  // namespace

// The text extractors of the PDF invoice reading, a file that is no PDF and files beyond
// the reading's budget.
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
    QCOMPARE(awaitFuture(vm.selectFile([] { return std::optional<QString>(QString()); })).message,
             QStringLiteral("no_file_selected"));
    QCOMPARE(awaitFuture(vm.selectFile([] { return std::optional<QString>(); })).message, QStringLiteral("not_support"));
  }

  // Files beyond the reading's budget are refused with the reason before the PDF library
  // reads them (it would take seconds and hundreds of MB on them); one within it is read.
  void hostilePdfs_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    QTest::newRow("within the budget") << pdf(2, inflatingTo(1024 * 1024)) << QString();
    QTest::newRow("oversized") << pdf(1) + QByteArray(PdfBudget::kMaxFileBytes, ' ') << "lớn hơn 10 MB";
    QTest::newRow("bogus cross-reference size") << pdf(1, {}, 10000000) << "quá 100000 đối tượng";
    QTest::newRow("count past any number") << pdf(1, {}, 0).replace("/Size 6", "/Size 99999999999999999999")
                                           << "quá 100000 đối tượng";
    QTest::newRow("stream inflating past the budget") << pdf(1, inflatingTo(40 * 1024 * 1024)) << "Nội dung nén";
    QTest::newRow("too many pages") << pdf(PdfBudget::kMaxPages + 1) << "hơn 20 trang";
  }
  void hostilePdfs() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    TestEnv env;
    QFile f(env.path("hd.pdf"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    ImportPdfViewModel vm;
    const NotifyBack r = awaitFuture(vm.selectFile([&] { return std::optional<QString>(f.fileName()); }));
    QVERIFY(!vm.isLoading());
    if (reason.isEmpty()) {
      QVERIFY2(r.status, qPrintable(r.catchError));
      QVERIFY(ImportPdfViewModel::extractPdfText(bytes)->contains("page 2"));
      return;
    }
    QVERIFY(!r.status);
    QCOMPARE(r.message, QStringLiteral("Không đọc được tệp hóa đơn PDF"));
    QVERIFY2(r.catchError.contains(reason), qPrintable(r.catchError));
  }
};

POS_TEST(HelperPosBillTest)

#include "helper_pos_bill_test.moc"
