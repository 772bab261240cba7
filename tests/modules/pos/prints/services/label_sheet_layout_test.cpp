/*
 * Tests the label sheet layout functions, which need no database. gridFor finds how many labels of
 * a template's size fit across and down the paper, or refuses with a LabelSheetError.
 * buildPrintPages splits a label list into pages of that grid with each label's position, and
 * labelLines turns one label's data into styled text lines by following the template's element
 * list.
 */
#include <QTest>

#include "modules/pos/prints/services/label_sheet_layout.h"
#include "support/test_registry.h"

using namespace LabelSheetLayout;

// The grid of labels on the paper and what each label shows.
class LabelSheetLayoutTest : public QObject {
  Q_OBJECT

  static PrintTemplateModel sized(std::optional<qint64> w, std::optional<qint64> h, Json elements = Json::array()) {
    PrintTemplateModel t;
    t.width = w;
    t.height = h;
    t.config = Json{{"elements", elements}};
    return t;
  }
  // Only the paper size varies; the dpi is fixed at 203.
  static PrinterDevice paper(double w, double h) { return {"p", "usb", "USB001", w, h, 203}; }
  static QList<QVariantMap> labels(int n) {
    QList<QVariantMap> list;
    // Each label carries only its 1-based sku, so a position can be traced back to the label.
    for (int i = 0; i < n; ++i) list << QVariantMap{{"sku", QString::number(i + 1)}};
    return list;
  }
  // The price formatter handed to labelLines shows whole numbers, e.g. 1234567.6 becomes "1234568
  // VND".
  static QString price(double v) { return QString::number(v, 'f', 0) + " VND"; }

 private Q_SLOTS:
  // Columns and rows are whole counts: 100 / 35 gives 2 columns and 150 / 18 gives 8 rows. A label
  // side of 0 or less is invalid, while paper that is zero, negative, NaN or smaller than the
  // label is refused as too small; an infinite width yields 100000 columns.
  void grid_data() {
    QTest::addColumn<double>("paperW");
    QTest::addColumn<double>("paperH");
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("error");
    QTest::newRow("sample on 100x150") << 100.0 << 150.0 << 35 << 18 << 2 << 8 << "";
    QTest::newRow("exact fit") << 70.0 << 36.0 << 35 << 18 << 2 << 2 << "";
    QTest::newRow("too narrow") << 30.0 << 150.0 << 35 << 18 << 0 << 0 << "Label size is larger than paper size";
    QTest::newRow("no paper") << 0.0 << 0.0 << 35 << 18 << 0 << 0 << "Label size is larger than paper size";
    QTest::newRow("negative paper") << -100.0 << 150.0 << 35 << 18 << 0 << 0 << "Label size is larger than paper size";
    QTest::newRow("zero width") << 100.0 << 150.0 << 0 << 18 << 0 << 0 << "Invalid label size";
    QTest::newRow("negative height") << 100.0 << 150.0 << 35 << -1 << 0 << 0 << "Invalid label size";
    QTest::newRow("infinite paper") << qInf() << 150.0 << 35 << 18 << 100000 << 8 << "";
    QTest::newRow("nan paper") << qQNaN() << 150.0 << 35 << 18 << 0 << 0 << "Label size is larger than paper size";
  }
  void grid() {
    QFETCH(double, paperW);
    QFETCH(double, paperH);
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(QString, error);
    // With an empty expected error the grid must be built and match; otherwise the refusal text
    // must equal the expected one.
    try {
      const LabelGrid g = gridFor(paper(paperW, paperH), sized(w, h));
      QVERIFY2(error.isEmpty(), "expected a refusal");
      QTEST(g.columns, "columns");
      QTEST(g.rows, "rows");
    } catch (const LabelSheetError& e) {
      QCOMPARE(e.text(), error);
    }
  }

  void missingSideIsInvalid() {
    // A template without a height counts as invalid.
    QVERIFY_THROWS_EXCEPTION(LabelSheetError, gridFor(paper(100, 150), sized(35, std::nullopt)));
  }

  void pagesFillRowsLeftToRight() {
    // The 2 x 8 grid holds 16 labels per page, so 20 labels give 16 + 4.
    const QList<PrintPage> pages = buildPrintPages(labels(20), paper(100, 150), sized(35, 18));
    QCOMPARE(pages.size(), 2);
    QCOMPARE(pages[0].size(), 16);
    QCOMPARE(pages[1].size(), 4);
    // The 17th label opens page 2 at its top-left corner.
    QCOMPARE(pages[1][0].item["sku"].toString(), QStringLiteral("17"));
    QCOMPARE(pages[1][0].x, 0.0);
    QCOMPARE(pages[1][0].y, 0.0);
    // Labels 3, 4 and 5 of the two columns.
    QCOMPARE(QPointF(pages[0][2].x, pages[0][2].y), QPointF(0, 18));
    // Index 3 lands in column 3 % 2 = 1 and row 3 / 2 = 1, which is (35, 18).
    QCOMPARE(QPointF(pages[0][3].x, pages[0][3].y), QPointF(35, 18));
    QCOMPARE(QPointF(pages[0][4].x, pages[0][4].y), QPointF(0, 36));
    // No labels give no pages, not one empty page.
    QVERIFY(buildPrintPages({}, paper(100, 150), sized(35, 18)).isEmpty());
  }

  void elementsInPriorityOrderAndOnlyWhenVisible() {
    // Visible elements sort by ascending priority, and one without a priority comes after those
    // with one: title (1), variant (2), price (3), then sku.
    const Json elements = Json::parse(R"([
      {"type": "price", "priority": 3, "visible": true},
      {"type": "sku", "visible": true},
      {"type": "title", "priority": 1, "visible": true, "uppercase": true, "fontWeight": "bold", "fontSize": 12, "align": "left"},
      {"type": "variant", "priority": 1, "visible": "true"},
      {"type": "description", "priority": 0, "visible": true},
      7,
      {"type": "variant", "priority": 2, "visible": true, "uppercase": "true", "fontSize": -3, "align": "right"}])");
    const QVariantMap label{{"productName", "đồng hồ Điện tử"}, {"variantName", "đen"}, {"price", 1234567.6}, {"sku", "ABC_1"}};
    const QList<LabelLine> lines = labelLines(label, sized(35, 18, elements), &price);
    QStringList texts;
    for (const LabelLine& l : lines) texts << l.text;
    // The text "true" is not true, the label carries no description, a number is no element.
    QCOMPARE(texts, QStringList({"ĐỒNG HỒ ĐIỆN TỬ", "đen", "1234568 VND", "ABC_1"}));
    QCOMPARE(lines[0].bold, true);
    QCOMPARE(lines[0].fontSize, 12.0);
    QCOMPARE(lines[0].align, Qt::AlignLeft);
    // The variant's uppercase set to the text "true" is ignored, and its font size of -3 gives way
    // to 10.
    QCOMPARE(lines[1].fontSize, 10.0);
    QCOMPARE(lines[1].align, Qt::AlignRight);
    // With no style given, a line is centred, not bold and, per the variant, 10 in size.
    QCOMPARE(lines[2].align, Qt::AlignHCenter);
    QCOMPARE(lines[2].bold, false);
  }

  void emptyVariantNameDrawsNothingAndNoElementListNoLine() {
    const Json elements = Json::parse(R"([{"type": "variant", "visible": true}, {"type": "title", "visible": true}])");
    const QVariantMap label{{"productName", "A"}, {"variantName", ""}, {"price", 1}, {"sku", "S"}};
    // A variant with an empty name draws no line, which leaves only the title.
    QCOMPARE(labelLines(label, sized(35, 18, elements), &price).size(), 1);
    PrintTemplateModel none = sized(35, 18);
    // An elements value that is not an array gives no lines at all.
    none.config = Json{{"elements", "x"}};
    QVERIFY(labelLines(label, none, &price).isEmpty());
  }
};

POS_TEST(LabelSheetLayoutTest)
#include "label_sheet_layout_test.moc"
