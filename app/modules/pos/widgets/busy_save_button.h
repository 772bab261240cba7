#pragma once

#include <QPushButton>

class QLabel;

// A form's save button: a disk icon and "save"; while busy it is disabled and shows a
// small spinner and the busy text instead.
class BusySaveButton : public QPushButton {
  Q_OBJECT
 public:
  explicit BusySaveButton(QWidget* parent = nullptr);
  void setBusy(bool busy, const QString& busyText);
  QString label() const;

 private:
  QWidget* spinner_;
  QLabel* icon_;
  QLabel* text_;
};
