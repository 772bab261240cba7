/*
 * Picks the USB printer for one printer slot. loadPrinters fills the combo box from getPrinters as
 * "name (type)", clears the selection, then reselects the first printer that isSamePrinter reports
 * as matching the slot's stored one. The combo box's activated signal, raised by a user pick,
 * calls choose, which keeps the pick and stores it under the slot's key.
 */
#include "modules/pos/prints/widgets/button_action_windows.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

#include "config/translations.h"
#include "modules/pos/prints/services/printer_backend.h"

ButtonActionWindows::ButtonActionWindows(QString printerKey, QWidget* parent)
    : QWidget(parent), printerKey_(std::move(printerKey)) {
  setObjectName(QStringLiteral("buttonActionWindows"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  title_ = new QLabel(titleFor(printerKey_), this);
  title_->setObjectName(QStringLiteral("printerTitleLabel"));
  title_->setStyleSheet(QStringLiteral("font-weight: 600; font-size: 14px;"));
  column->addWidget(title_);
  list_ = new QComboBox(this);
  list_->setObjectName(QStringLiteral("printerComboBox"));
  list_->setPlaceholderText(QStringLiteral("Chọn máy in"));
  list_->setMinimumWidth(200);
  column->addWidget(list_);
  loadPrinters();
  connect(list_, &QComboBox::activated, this, &ButtonActionWindows::choose);
}

QString ButtonActionWindows::titleFor(const QString& printerKey) {
  if (printerKey == PrinterStorage::kProductLabel) return translate(QStringLiteral("printer_product_label"));
  if (printerKey == PrinterStorage::kSale) return translate(QStringLiteral("printer_sales_receipt"));
  // Any key other than the two known slots gets this plain title.
  return QStringLiteral("Máy in");
}

void ButtonActionWindows::loadPrinters() {
  printers_ = getPrinters();
  list_->clear();
  for (const PrinterDevice& p : printers_) list_->addItem(p.name + QStringLiteral(" (") + p.type + QLatin1Char(')'));
  selected_.reset();
  // Index -1 shows the placeholder; it stays that way when nothing is stored or no listed printer
  // matches.
  list_->setCurrentIndex(-1);
  if (const auto stored = PrinterStorage::load(printerKey_)) {
    for (int i = 0; i < printers_.size(); ++i) {
      if (!printers_[i].isSamePrinter(*stored)) continue;
      selected_ = printers_[i];
      list_->setCurrentIndex(i);
      break;
    }
  }
}

void ButtonActionWindows::choose(int index) {
  // Indexes outside the list, such as -1, are ignored and nothing is stored.
  if (index < 0 || index >= printers_.size()) return;
  selected_ = printers_[index];
  // The index is set only when it differs, so choose also works when called directly rather than
  // from the combo box.
  if (list_->currentIndex() != index) list_->setCurrentIndex(index);
  PrinterStorage::save(printerKey_, *selected_);
}
