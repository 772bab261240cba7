#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTest>
#include <QtMath>

#include "config/app_paths.h"
#include "support/pdf_text.h"
#include "support/test_env.h"
#include "support/test_registry.h"
#include "ui/pdf_kit.h"

class PdfKitTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Content that flows over pages keeps the frame and the footer on each, and a table
  // that breaks repeats its header row; Vietnamese comes back as text.
  void flowsOverPagesWithFooterAndAssetFontsOnly() {
    TestEnv env;
    const QString path = PdfKit::documentsDir() + "/flow.pdf";
    PdfDocument doc(path, "Chân trang Korbi");
    doc.text("Tiêu đề đậm", PdfKit::font(14, true), Qt::AlignHCenter);
    PdfKit::drawItalicText(doc.painter(), QPointF(doc.left(), doc.y() + 12), "Chữ nghiêng", PdfKit::font(12));
    doc.space(20);
    PdfTable table({{40, Qt::AlignHCenter}, {0, Qt::AlignLeft}, {80, Qt::AlignRight}}, doc.width());
    QList<PdfRow> rows;
    for (int i = 1; i <= 120; ++i) rows << PdfRow{{QString::number(i)}, {"Ốp lưng điện thoại " + QString::number(i)}, {"1,000"}};
    doc.table(table, {{"STT"}, {"Nội dung"}, {"Thành tiền"}}, rows);
    doc.finish();

    const QStringList pages = PdfText::pages(path);
    QVERIFY2(pages.size() >= 3, qPrintable(QString::number(pages.size())));
    QCOMPARE(pages.size(), doc.pageCount());
    for (const QString& page : pages) {
      QVERIFY(page.contains("Chân trang Korbi"));
      QVERIFY(page.contains("Thành tiền"));
    }
    QVERIFY(pages.first().contains("Tiêu đề đậm"));
    QVERIFY(pages.first().contains("Chữ nghiêng"));
    QVERIFY(pages.last().contains("Ốp lưng điện thoại 120"));

    // Only the two asset faces, embedded: the italic is the regular face slanted.
    const QStringList fonts = PdfText::fonts(path);
    QCOMPARE(fonts.size(), 2);
    for (const QString& row : fonts) {
      QVERIFY2(row.contains(QRegularExpression("^(\\w+\\+)?Roboto-(Regular|Bold)\\s")), qPrintable(row));
      QVERIFY2(row.contains(QRegularExpression("Identity-H\\s+yes\\s")), qPrintable(row));
    }
  }

  // A labelled line keeps the label and the value; the value covers the dashes under it.
  void labelledLineAndTotalsBoxOnAPicture() {
    TestEnv env;
    PdfKit::loadFonts();
    QImage image(400, 120, QImage::Format_ARGB32);
    image.setDotsPerMeterX(2835);
    image.setDotsPerMeterY(2835);
    image.fill(Qt::white);
    QPainter painter(&image);
    const double line = PdfKit::drawLabelledLine(painter, QPointF(10, 10), 380, "Người bán", "");
    QVERIFY(line > 10);
    const double box = PdfKit::drawTotalsBox(painter, QPointF(10, 40), 250,
                                             {{"Tổng", "1,000"}, {"VAT (10.0%)", "100"}, {"Tổng thanh toán", "1,100", true, true}});
    QCOMPARE(box, PdfKit::totalsBoxHeight(painter, {{"a", "1"}, {"b", "2"}, {"c", "3", true, true}}));
    painter.end();
    // The bare dashed rule: on one row below the label, marked and white pixels alternate.
    bool dashed = false;
    for (int y = 10; y < 10 + qCeil(line) + 2 && !dashed; ++y) {
      int marked = 0, changes = 0;
      for (int x = 150; x < 380; ++x) {
        const bool ink = qGray(image.pixel(x, y)) < 250;
        marked += ink;
        changes += x > 150 && ink != (qGray(image.pixel(x - 1, y)) < 250);
      }
      dashed = marked > 60 && marked < 170 && changes > 30;
    }
    QVERIFY(dashed);
  }

  // Missing font files or an unwritable place: an error, and no file appears.
  void failuresLeaveNoFile() {
    TestEnv env;
    const QString dir = env.path("nowhere/deeper");
    QVERIFY_THROWS_EXCEPTION(PdfError, PdfDocument(dir + "/x.pdf", "f"));
    QVERIFY(!QFile::exists(dir + "/x.pdf"));

    const QString path = PdfKit::documentsDir() + "/unfinished.pdf";
    { PdfDocument doc(path, "f"); doc.text("x", PdfKit::font(10), Qt::AlignLeft); }
    QVERIFY(!QFile::exists(path));

    AppPaths::setDataDir(env.path("empty"));
    QVERIFY_THROWS_EXCEPTION(PdfError, PdfKit::loadFonts());
    QVERIFY_THROWS_EXCEPTION(PdfError, PdfDocument(PdfKit::documentsDir() + "/y.pdf", "f"));
    QVERIFY(!QFile::exists(PdfKit::documentsDir() + "/y.pdf"));
  }
};

POS_TEST(PdfKitTest)
#include "pdf_kit_test.moc"
