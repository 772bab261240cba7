/*
 * Shows a till's totals bar and recomputes its figures from the held lines, VAT percent and tax
 * switch through CartFigures on every refresh. The till pushes lines and a rate through setInputs;
 * the user changes the rate or payment method through the combo boxes, and each change is passed
 * to the matching handler. refresh() rewrites the labels and rebuilds the rate choices.
 * scheduleReport() posts onSummaryChanged to the next turn of the event loop, where the figures
 * are computed at that moment, so they match the latest state. The rate the user picked is kept in
 * vatPercent_ apart from the rate last given by the till in inputRate_.
 */
#include "modules/pos/pos/widgets/cart_summary_view.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QTimer>
#include <cmath>

#include "config/format_helpers.h"
#include "config/settings_cache.h"
#include "config/translations.h"

namespace {

// The list that opens gets at least 200 px, while the closed box is held to at most half of that,
// 100 px; that is why it draws a short name.
constexpr int kMenuWidth = 200;

// The closed list shows the short name, elided to its width.
class MethodBox : public QComboBox {
 public:
  using QComboBox::QComboBox;

 protected:
  // Swaps in the translated "<method>_short" text, elided to the width less 28 px, only while the
  // base class paints. It then puts the full name back, so the open list still shows full names.
  void paintEvent(QPaintEvent* event) override {
    const QString shortText = translate(currentData().toString() + QStringLiteral("_short"));
    const QString full = itemText(currentIndex());
    setItemText(currentIndex(), fontMetrics().elidedText(shortText, Qt::ElideRight, width() - 28));
    QComboBox::paintEvent(event);
    setItemText(currentIndex(), full);
  }
};

}  // namespace

// Built once; its order is the order of the combo box items, and indexOf on it picks the starting
// item.
const QStringList& CartSummaryView::paymentMethods() {
  static const QStringList methods{QStringLiteral("cash"), QStringLiteral("banking"), QStringLiteral("cod"),
                                   QStringLiteral("credit")};
  return methods;
}

CartSummaryView::CartSummaryView(bool enableTax, bool enablePaymentMethod, QList<CartItemModel> items, double taxRate,
                                 QString paymentMethod, Handlers handlers, QWidget* parent)
    : QWidget(parent),
      enableTax_(enableTax),
      items_(std::move(items)),
      inputRate_(taxRate),
      vatPercent_(taxRate),
      paymentMethod_(std::move(paymentMethod)),
      handlers_(std::move(handlers)) {
  setObjectName(QStringLiteral("cartSummary"));
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(QStringLiteral("#cartSummary { background: #F5F5F5; border: 1px solid #BDBDBD; "
                               "border-bottom-left-radius: 8px; border-bottom-right-radius: 8px; }"));
  // The 12 px base font follows the app's font scale, rounded: a scale of 1.25 gives 15 px.
  const int px = int(std::round(12 * getFontSizeScale()));
  const QString text = QStringLiteral("font-size: %1px; color: #212121;").arg(px);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(8, 4, 8, 4);
  if (enablePaymentMethod) {
    methods_ = new MethodBox(this);
    methods_->setObjectName(QStringLiteral("paymentMethod"));
    for (const QString& method : paymentMethods()) methods_->addItem(translate(method), method);
    // A payment method missing from the list gives index -1, and the box then starts with no item
    // selected.
    methods_->setCurrentIndex(int(paymentMethods().indexOf(paymentMethod_)));
    methods_->view()->setMinimumWidth(kMenuWidth);
    methods_->setMaximumWidth(kMenuWidth / 2);
    methods_->setStyleSheet(text);
    // Reached by Tab, never taken by a pick with the mouse: a scanner's keys after the
    // pick must reach the code input, not choose another method.
    methods_->setFocusPolicy(Qt::TabFocus);
    // activated fires only on a user's choice, not on setCurrentIndex, so building the box calls
    // no handler. Every handler is optional and checked first.
    connect(methods_, &QComboBox::activated, this, [this](int index) {
      paymentMethod_ = methods_->itemData(index).toString();
      if (handlers_.onPaymentMethodChanged) handlers_.onPaymentMethodChanged(paymentMethod_);
    });
    row->addWidget(methods_);
  }
  if (enableTax_) {
    auto* totalLabel = new QLabel(translate(QStringLiteral("total")), this);
    totalLabel->setStyleSheet(text);
    subtotal_ = new QLabel(this);
    subtotal_->setObjectName(QStringLiteral("subtotal"));
    subtotal_->setStyleSheet(text);
    auto* vatLabel = new QLabel(QStringLiteral("VAT"), this);
    vatLabel->setStyleSheet(text);
    rates_ = new QComboBox(this);
    rates_->setObjectName(QStringLiteral("vatRate"));
    rates_->setStyleSheet(text);
    rates_->setFocusPolicy(Qt::TabFocus);  // as the payment method
    // Like the payment method, the constructor's own setCurrentIndex in refresh does not reach
    // chooseRate.
    connect(rates_, &QComboBox::activated, this, &CartSummaryView::chooseRate);
    auto* vatAmountLabel = new QLabel(translate(QStringLiteral("vat")), this);
    vatAmountLabel->setStyleSheet(text);
    vat_ = new QLabel(this);
    vat_->setObjectName(QStringLiteral("vatAmount"));
    vat_->setStyleSheet(text);
    for (QWidget* w : {static_cast<QWidget*>(totalLabel), static_cast<QWidget*>(subtotal_), static_cast<QWidget*>(vatLabel),
                       static_cast<QWidget*>(rates_), static_cast<QWidget*>(vatAmountLabel), static_cast<QWidget*>(vat_)})
      row->addWidget(w);
  }
  row->addStretch(1);
  auto* finalBox = new QWidget(this);
  finalBox->setObjectName(QStringLiteral("finalBox"));
  finalBox->setAttribute(Qt::WA_StyledBackground);
  finalBox->setStyleSheet(QStringLiteral("#finalBox { background: #E3F2FD; border-radius: 6px; }"));
  auto* finalRow = new QHBoxLayout(finalBox);
  finalRow->setContentsMargins(8, 2, 8, 2);
  const QString bold = QStringLiteral("font-size: %1px; font-weight: bold; color: #0D47A1;").arg(px);
  auto* finalLabel = new QLabel(translate(QStringLiteral("total_final")), finalBox);
  finalLabel->setStyleSheet(bold);
  final_ = new QLabel(finalBox);
  final_->setObjectName(QStringLiteral("finalTotal"));
  final_->setStyleSheet(bold);
  finalRow->addWidget(finalLabel);
  finalRow->addWidget(final_);
  row->addWidget(finalBox);
  refresh();
  // Deferred, so the owner gets its first figures only after the constructor has returned.
  scheduleReport();
}

void CartSummaryView::setInputs(const QList<CartItemModel>& items, double taxRate) {
  bool report = false;
  // The comparison is against the last rate the till gave, not vatPercent_. If the till gave 10
  // and the user picked 8, a rebuild that passes 10 again keeps 8. A rebuild that passes 8 resets
  // both values to 8 and reports.
  if (taxRate != inputRate_) {
    inputRate_ = taxRate;
    vatPercent_ = taxRate;
    report = true;
  }
  // Lines are values here: a list with other lines or other figures is another list.
  auto same = [](const CartItemModel& a, const CartItemModel& b) {
    return a.localUid == b.localUid && a.quantity == b.quantity && a.total == b.total && a.totalCost == b.totalCost;
  };
  // The four-iterator std::equal is false when the lengths differ. Only uid, quantity, total and
  // cost are compared, so a line differing in another field is stored without a report.
  if (!std::equal(items.begin(), items.end(), items_.begin(), items_.end(), same)) report = true;
  items_ = items;
  // The labels are always rewritten, but a report is sent only when the rate or the lines changed.
  refresh();
  if (report) scheduleReport();
}

void CartSummaryView::refresh() {
  const CartFigures f = figures();
  if (rates_) {
    // The choices depend on the current percent, so they are rebuilt each time; clear() emits no
    // activated.
    rates_->clear();
    // The box data are whole numbers, so the percent is truncated before it is looked up: 7.5
    // looks for 7. If the choices lack it, findData gives -1 and no item shows as selected.
    const int whole = int(std::trunc(vatPercent_));
    for (int rate : vatRateChoices(vatPercent_)) rates_->addItem(QStringLiteral("%1%").arg(rate), rate);
    rates_->setCurrentIndex(rates_->findData(whole));
    subtotal_->setText(formatMoney(f.subtotal));
    vat_->setText(formatMoney(f.vatAmount));
  }
  final_->setText(formatMoney(f.total));
}

void CartSummaryView::scheduleReport() {
  QPointer<CartSummaryView> self(this);
  // The timer has the view as its context, and the QPointer is checked as well, so a view deleted
  // before the next turn reports nothing. Several calls in one turn each post a report.
  QTimer::singleShot(0, this, [self] {
    if (self && self->handlers_.onSummaryChanged) self->handlers_.onSummaryChanged(self->figures().toJson());
  });
}

void CartSummaryView::chooseRate(int index) {
  // Item data are whole numbers, so a picked rate makes the percent whole; a given 7.5 becomes 7
  // after picking 7%.
  vatPercent_ = rates_->itemData(index).toInt();
  if (handlers_.onVatChanged) handlers_.onVatChanged(vatPercent_);
  refresh();
  scheduleReport();
}
