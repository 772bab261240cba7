#pragma once

#include <QList>
#include <QWidget>
#include <optional>

#include "modules/pos/prints/models/printer_device.h"

class QComboBox;
class QLabel;

// The USB printer picker of one printer slot: the slot's title over a list of the
// system's USB printers ("name (type)"), preselected with the slot's stored printer;
// a pick is stored in the slot.
class ButtonActionWindows : public QWidget {
  Q_OBJECT
 public:
  explicit ButtonActionWindows(QString printerKey, QWidget* parent = nullptr);

  const QString& printerKey() const { return printerKey_; }
  const QList<PrinterDevice>& printers() const { return printers_; }
  const std::optional<PrinterDevice>& selected() const { return selected_; }
  QComboBox* list() const { return list_; }
  QLabel* title() const { return title_; }

  // The slot's title: "printer_product_label", "printer_sales_receipt" (translated) or "Máy in".
  static QString titleFor(const QString& printerKey);
  void choose(int index);

 private:
  void loadPrinters();

  QString printerKey_;
  QList<PrinterDevice> printers_;
  std::optional<PrinterDevice> selected_;
  QLabel* title_;
  QComboBox* list_;
};
