#pragma once

#include <QColor>
#include <QFrame>

#include "ui/app_icons.h"

class QLabel;

namespace stocks {

// One card of the stock summary: an icon and a caption on one line, the value in larger
// bold text below, tinted in the card's colour. A tap emits `tapped` while tappable.
class SummaryCard : public QFrame {
  Q_OBJECT
 public:
  SummaryCard(AppIcon icon, const QString& caption, QWidget* parent = nullptr);

  void setValue(const QString& value);
  QString value() const;
  void setColor(const QColor& color);
  QColor color() const { return color_; }
  void setTappable(bool tappable);
  bool isTappable() const { return tappable_; }

 Q_SIGNALS:
  void tapped();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  AppIcon icon_;
  QLabel* iconLabel_;
  QLabel* caption_;
  QLabel* value_;
  QColor color_;
  bool tappable_ = false;
};

}  // namespace stocks
