/*
 * Builds the detail block of one sale for each of its three places. The constructor stacks: a
 * title on sheets, a guest line on the search sheet, a row per sale line, the amounts, the
 * looked-up customer, the note, a bar with the date and action buttons, and a close button on
 * sheets. Mode decides the detail: the line sheet shows plain line rows and only the final total,
 * while the other two show cost and price, the payment method, and VAT when tax is on. Buttons
 * only call the matching Actions callback. invoice_ is kept so the owner can re-mark the e-invoice
 * button later.
 */
#include "modules/pos/carts/widgets/cart_detail_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/format_helpers.h"
#include "config/translations.h"
#include "modules/pos/carts/widgets/turning_icon_button.h"
#include "modules/pos/guest/models/guest_model.h"
#include "modules/pos/guest/widgets/guest_modal.h"
#include "modules/pos/widgets/tap_label.h"
#include "ui/app_icons.h"

namespace {

// A thin light-grey horizontal line between sections; adding it to a layout hands it to the view.
QFrame* divider() {
  auto* line = new QFrame;
  line->setFrameShape(QFrame::HLine);
  line->setStyleSheet(QStringLiteral("color: #e0e0e0;"));
  return line;
}

// The lambda holds its own copy of onTap, and an empty callback is checked, so a button given no
// action does nothing on click instead of throwing bad_function_call.
QToolButton* actionButton(AppIcon icon, const QColor& color, const QString& tooltip, const QString& objectName,
                          const std::function<void()>& onTap) {
  auto* button = new QToolButton;
  button->setObjectName(objectName);
  button->setIcon(AppIcons::icon(icon, color));
  button->setToolTip(tooltip);
  button->setAutoRaise(true);
  QObject::connect(button, &QToolButton::clicked, button, [onTap] {
    if (onTap) onTap();
  });
  return button;
}

// Detailed rows add the unit name, let the text be selected with the mouse, and show the cost in
// grey followed by the sale price. Plain rows show only the sale price in bold green. For example,
// 3 cups at cost 10 and price 15 read "• Tea (x3 cup)" with "10, 15" beside it. The amounts are
// HTML-escaped because the span makes the label rich text.
QWidget* lineRow(const CartItemModel& line, bool detailed) {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 1, 0, 1);
  QString left = QStringLiteral("• ") + line.name + QStringLiteral(" (x") + QString::number(line.quantity);
  if (detailed) left += QStringLiteral(" ") + line.unitName.value_or(QString());
  left += QStringLiteral(")");
  auto* name = new QLabel(left);
  if (detailed) name->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(name, 1);
  QLabel* right;
  if (detailed) {
    right = new QLabel(QStringLiteral("<span style='color:#757575'>%1</span>, %2")
                           .arg(formatMoney(line.priceIn.value_or(0)).toHtmlEscaped(),
                                formatMoney(line.price.value_or(0)).toHtmlEscaped()));
  } else {
    right = new QLabel(formatMoney(line.price.value_or(0)));
    right->setStyleSheet(QStringLiteral("color: #2e7d32; font-weight: bold;"));
  }
  layout->addWidget(right);
  return row;
}

// The label stretches and the amount sits at the right; bold applies to the label only.
QWidget* amountRow(const QString& label, const QString& amount, bool bold = false) {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 2, 0, 2);
  auto* left = new QLabel(label);
  if (bold) left->setStyleSheet(QStringLiteral("font-weight: bold;"));
  layout->addWidget(left, 1);
  layout->addWidget(new QLabel(amount));
  return row;
}

}  // namespace

// Prints six decimals, strips trailing zeros, and puts one zero back if only the point is left.
// For example, 10 becomes "10.000000", then "10.", then "10.0", and 8.25 becomes "8.250000", then
// "8.25". Anything finer than six decimals is rounded to six.
QString CartDetailView::vatPercentText(double percent) {
  QString text = QString::number(percent, 'f', 6);
  while (text.endsWith(QLatin1Char('0'))) text.chop(1);
  if (text.endsWith(QLatin1Char('.'))) text += QLatin1Char('0');
  return text;
}

CartDetailView::CartDetailView(const CartModel& cart, Mode mode, bool enableTax, bool invoiceMarked, Actions actions,
                               QWidget* parent)
    : QFrame(parent) {
  setObjectName(QStringLiteral("cartDetailView"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 4, 8, 4);
  // LineSheet and SearchSheet both count as sheets; only Panel is not.
  const bool panel = mode == Mode::Panel;
  const bool sheet = !panel;

  if (sheet) {
    auto* title = new QLabel(cart.name.value_or(QString()));
    title->setObjectName(QStringLiteral("cartTitleLabel"));
    title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 15px;"));
    layout->addWidget(title);
    layout->addWidget(divider());
  }
  // Only the search sheet shows the name stored on the sale itself; the other non-line modes rely
  // on the customer lookup below.
  if (mode == Mode::SearchSheet && cart.guestName && !cart.guestName->isEmpty())
    layout->addWidget(new QLabel(QStringLiteral("👤 ") + translate(QStringLiteral("guest")) + QStringLiteral(": ") +
                                 *cart.guestName));

  for (const CartItemModel& line : cart.items) layout->addWidget(lineRow(line, mode != Mode::LineSheet));
  // An empty sale gets no divider under its lines, except on the line sheet, where the divider
  // always sets off the total.
  if (!cart.items.isEmpty() || mode == Mode::LineSheet) layout->addWidget(divider());

  const QString payment = cart.paymentMethod ? translateOrRaw(*cart.paymentMethod) : QString();
  // The line sheet shows the final total alone. The other modes label the pre-tax total with the
  // payment method (just "total " when none is set), and add VAT and the final total only with tax
  // on.
  if (mode == Mode::LineSheet) {
    layout->addWidget(amountRow(translate(QStringLiteral("total")), formatMoney(cart.finalTotal), true));
  } else {
    layout->addWidget(amountRow(translate(QStringLiteral("total")) + QStringLiteral(" ") + payment,
                                formatMoney(cart.total), true));
    if (enableTax) {
      layout->addWidget(amountRow(translate(QStringLiteral("vat")) + QStringLiteral(": ") +
                                      vatPercentText(cart.vatPercent) + QStringLiteral("%"),
                                  formatMoney(cart.vatAmount)));
      layout->addWidget(amountRow(translate(QStringLiteral("final_total")), formatMoney(cart.finalTotal)));
    }
  }

  // The customer is looked up each time the view is built: a renamed customer shows at once.
  if (mode != Mode::LineSheet && cart.guestId && *cart.guestId > 0) {
    // A lookup that finds nothing adds no customer row; a guest id of 0 or below is not looked up
    // at all.
    if (const std::optional<GuestModel> guest = GuestModel::find(*cart.guestId)) {
      // In the panel a tap on the row opens the customer's detail sheet.
      std::function<void()> open;
      // Outside the panel open stays empty. The found customer is copied into the lambda, so the
      // modal shows the data read when the view was built.
      if (panel) open = [this, customer = *guest] { showGuestModal(this, customer); };
      auto* row = new TapLabel(QStringLiteral("<b>%1</b> <span style='color:#1565c0'>%2 - %3</span>")
                                   .arg(translate(QStringLiteral("guest")).toHtmlEscaped(), guest->name.toHtmlEscaped(),
                                        guest->nameSort.value_or(QString()).toHtmlEscaped()),
                               open);
      row->setObjectName(QStringLiteral("guestLabel"));
      layout->addWidget(row);
    }
  }

  // Notes under four characters count as absent, so the panel then offers the grey note button
  // instead of the text.
  if (showsNote(cart.note)) {
    auto* note = new QLabel(*cart.note);
    note->setObjectName(QStringLiteral("noteLabel"));
    note->setWordWrap(true);
    note->setStyleSheet(mode == Mode::LineSheet ? QStringLiteral("color: #c62828;") : QStringLiteral("color: #1565c0;"));
    layout->addWidget(note);
    if (panel && actions.note) {
      // A tap on the text opens the editor: a flat button carries it.
      auto* edit = actionButton(AppIcon::NotePencil, QColor(0x15, 0x65, 0xc0), translate(QStringLiteral("note")),
                                QStringLiteral("noteTextButton"), actions.note);
      // The button stays hidden and is reached only through linkActivated, so a link click and the
      // button run the same callback. The note is escaped because the label is switched to rich
      // text.
      edit->setVisible(false);
      connect(note, &QLabel::linkActivated, edit, &QToolButton::click);
      note->setText(QStringLiteral("<a style='color:#1565c0; text-decoration:none' href='note'>%1</a>")
                        .arg(cart.note->toHtmlEscaped()));
      note->setTextFormat(Qt::RichText);
      layout->addWidget(edit);
    }
  } else if (panel && actions.note) {
    layout->addWidget(actionButton(AppIcon::NotePencil, QColor(0x75, 0x75, 0x75), translate(QStringLiteral("note")),
                                   QStringLiteral("noteButton"), actions.note));
  }

  layout->addWidget(divider());
  auto* bar = new QHBoxLayout;
  bar->addWidget(new QLabel(formatDate(cart.createdAt ? QVariant(*cart.createdAt) : QVariant(), sheet)));
  bar->addStretch(1);
  const QColor grey(0x54, 0x6e, 0x7a);
  bar->addWidget(actionButton(AppIcon::Hand, QColor(0xef, 0x6c, 0x00), translate(QStringLiteral("give_back")),
                              QStringLiteral("giveBackButton"), actions.giveBack));
  // Without the panel, tax or an invoice callback, invoice_ stays null and setInvoiceMarked does
  // nothing.
  if (panel && enableTax && actions.invoice) {
    invoice_ = new TurningIconButton(AppIcon::Percent, grey, QColor(0xd3, 0x2f, 0x2f));
    invoice_->setObjectName(QStringLiteral("invoiceButton"));
    invoice_->setToolTip(QStringLiteral("Vat"));
    // Called without a check because actions.invoice was tested in the condition above.
    connect(invoice_, &QToolButton::clicked, invoice_, [onTap = actions.invoice] { onTap(); });
    invoice_->setMarked(invoiceMarked);
    bar->addWidget(invoice_);
  }
  bar->addWidget(actionButton(AppIcon::Printer, grey, translate(QStringLiteral("print")),
                              QStringLiteral("printButton"), actions.print));
  if (panel)
    bar->addWidget(actionButton(AppIcon::Picture, grey, translate(QStringLiteral("image")),
                                QStringLiteral("pictureButton"), actions.picture));
  // One object name in every mode, but a different tooltip: the panel reuses the give-back text,
  // while sheets join the cart text with a fixed Vietnamese label.
  bar->addWidget(actionButton(AppIcon::Undo, grey,
                              panel ? translate(QStringLiteral("give_back"))
                                    : translate(QStringLiteral("cart")) + QStringLiteral(" Hoàn hàng"),
                              QStringLiteral("goodsReturnButton"), actions.goodsReturn));
  if (panel)
    bar->addWidget(actionButton(AppIcon::Copy, grey, translate(QStringLiteral("cart_same")),
                                QStringLiteral("copyButton"), actions.copy));
  bar->addWidget(actionButton(AppIcon::NotePencil, grey, translate(QStringLiteral("edit")),
                              QStringLiteral("editButton"), actions.edit));
  layout->addLayout(bar);

  if (sheet) {
    // The close button's text is fixed, not translated; its callback is checked before it is
    // called.
    auto* close = new QPushButton(QStringLiteral("Đóng"));
    close->setObjectName(QStringLiteral("closeButton"));
    connect(close, &QPushButton::clicked, this, [f = actions.close] {
      if (f) f();
    });
    layout->addWidget(close);
  }
}

// A no-op when the view was built without the e-invoice button.
void CartDetailView::setInvoiceMarked(bool marked) {
  if (invoice_) invoice_->setMarked(marked);
}
