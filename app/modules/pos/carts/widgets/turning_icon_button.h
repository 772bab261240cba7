#pragma once

#include <QColor>
#include <QToolButton>

#include "ui/app_icons.h"

class QPropertyAnimation;

// An icon button whose icon can stand turned. Marked, it is drawn in the mark colour and
// turned by one full turn; unmarking turns it back to rest over kTurnBackMs in the rest
// colour. The sale panel's e-invoice button, marked for the sale the list was opened for.
class TurningIconButton : public QToolButton {
  Q_OBJECT
  Q_PROPERTY(qreal turns READ turns WRITE setTurns)
 public:
  static constexpr int kTurnBackMs = 600;

  TurningIconButton(AppIcon icon, QColor restColor, QColor markColor, QWidget* parent = nullptr);

  bool isMarked() const { return marked_; }
  // Marking shows at once; unmarking a marked button animates the turn back.
  void setMarked(bool marked);
  // Whole turns the icon stands at: 1 while marked, 0 at rest.
  qreal turns() const { return turns_; }
  void setTurns(qreal turns);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  AppIcon icon_;
  QColor rest_, mark_;
  bool marked_ = false;
  qreal turns_ = 0;
  QPropertyAnimation* turnBack_;
};
