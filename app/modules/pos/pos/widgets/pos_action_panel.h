#pragma once

#include <QWidget>

// The POS hub tile panel: one tile per module screen. The till embeds it beside the sale.
// (The backup tile and the POS server block of the online mode join it with the hub
// screen.)
class PosActionPanel : public QWidget {
  Q_OBJECT
 public:
  PosActionPanel(bool posOnline, QString companyName, QWidget* parent = nullptr);

  bool posOnline() const { return posOnline_; }
  QString companyName() const { return companyName_; }

 private:
  bool posOnline_;
  QString companyName_;
};
