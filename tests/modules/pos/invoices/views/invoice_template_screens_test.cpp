/*
 * Drives the invoice template list and editor through PosInvoiceRoutes in a shown Navigator. The
 * editor refuses a save while any text is blank and shows an error label under the empty field. A
 * complete save pops back to the list, which then shows the new card. A second default is refused
 * with the model's message in a snack bar, and the editor stays open.
 */
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "config/sql.h"
#include "modules/pos/invoices/models/invoice_model.h"
#include "modules/pos/invoices/pos_invoice_routes.h"
#include "modules/pos/invoices/views/detail_screen.h"
#include "modules/pos/invoices/views/index_screen.h"
#include "support/test_env.h"
#include "support/test_registry.h"
#include "ui/navigator.h"
#include "ui/snack_bar.h"

// The template list and editor, driven through their routes.
class InvoiceTemplateScreensTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void newTemplateNeedsEveryTextThenShowsInTheList() {
    TestEnv env;
    Navigator nav(PosInvoiceRoutes::routes());
    nav.resize(1000, 800);
    nav.show();
    nav.pushNamed("/pos-invoice");
    auto* list = qobject_cast<invoices::IndexScreen*>(nav.topPage()->screen());
    QTRY_COMPARE(list->cardCount(), 0);
    list->addButton()->click();
    auto* editor = qobject_cast<invoices::DetailScreen*>(nav.topPage()->screen());
    QVERIFY(editor);

    editor->name()->setText("Hóa đơn bán lẻ");
    editor->header()->setPlainText("Cửa hàng Korbi");
    editor->saveButton()->click();
    // Body and footer are still empty, so the save is refused: the editor stays and nothing is
    // stored.
    QCOMPARE(nav.depth(), 2);
    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_invoice_templates").toInt(), 0);
    QVERIFY(editor->findChild<QLabel*>("bodyError")->isVisible());
    QCOMPARE(editor->findChild<QLabel*>("bodyError")->text(), QStringLiteral("Không được để trống"));
    // The name is filled, so its error label stays hidden while the body's shows.
    QVERIFY(!editor->findChild<QLabel*>("titleError")->isVisible());

    editor->body()->setPlainText("Cảm ơn quý khách");
    editor->footer()->setPlainText("Hẹn gặp lại");
    editor->defaultSwitch()->setChecked(true);
    editor->saveButton()->click();
    // The save pops back, and the list shows one card carrying the default mark.
    QTRY_COMPARE(nav.depth(), 1);
    QTRY_COMPARE(list->cardCount(), 1);
    QVERIFY(list->findChild<QLabel*>("defaultMarkLabel"));

    // A second default is refused with the reason, and the editor stays.
    list->addButton()->click();
    editor = qobject_cast<invoices::DetailScreen*>(nav.topPage()->screen());
    for (QPlainTextEdit* text : {editor->header(), editor->body(), editor->footer()}) text->setPlainText("x");
    editor->name()->setText("Phiếu bảo hành");
    editor->defaultSwitch()->setChecked(true);
    editor->saveButton()->click();
    // The refused save keeps the editor open at depth 2.
    QCOMPARE(nav.depth(), 2);
    // The message follows the bar before it once that one has been read.
    const auto shownText = [&nav] {
      const auto bars = SnackBar::visibleIn(&nav);
      return bars.isEmpty() ? QString() : bars.last()->text();
    };
    // The model's message is expected inside parentheses in a longer text, so it is matched by
    // containment. Five seconds leaves time for the earlier bar to give way.
    QTRY_VERIFY_WITH_TIMEOUT(shownText().contains("(Only select 1 template default.)"), 5000);
  }
};

POS_TEST(InvoiceTemplateScreensTest)
#include "invoice_template_screens_test.moc"
