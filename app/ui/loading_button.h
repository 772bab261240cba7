#pragma once

#include <QColor>
#include <QPushButton>

#include "ui/app_icons.h"

class QHBoxLayout;
class QLabel;

// The busy look of a button: a small white spinner (20 by 20, line width 2) followed by
// 8 pixels of space, shown in place of the button's label while its operation runs.
class BtnLoading : public QWidget {
  Q_OBJECT
 public:
  explicit BtnLoading(QWidget* parent = nullptr);
};

// A button with an icon, a label and an optional check mark after it, that takes the
// busy look (and is disabled) while busy. The phone tools use it.
class LoadingButton : public QPushButton {
  Q_OBJECT
 public:
  LoadingButton(AppIcon icon, const QString& label, QWidget* parent = nullptr);

  void setContent(AppIcon icon, const QString& label);
  QString label() const;
  // Background (invalid: the style's own) and the colour of the icon and label.
  void setColors(const QColor& background, const QColor& foreground);
  void setLabelPointSize(int pixelSize);
  // A check mark of this colour after the label; an invalid colour hides it.
  void setMark(const QColor& color);
  bool hasMark() const;
  // Busy: disabled, with the busy look in place of icon and label (or, when a busy text
  // is set, the spinner and that text).
  void setBusy(bool busy);
  void setBusyText(const QString& text) { busyText_ = text; }
  // A text-only button leaves its icon out.
  void setIconShown(bool shown);
  bool isBusy() const { return busy_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 private:
  void restyle();

  AppIcon icon_;
  QColor background_;
  QColor foreground_ = QColor(0x21, 0x21, 0x21);
  bool busy_ = false;
  bool iconShown_ = true;
  QString busyText_;
  QString label_;
  QHBoxLayout* row_;
  QLabel* iconLabel_;
  QLabel* textLabel_;
  QLabel* markLabel_;
  BtnLoading* spinner_;
};
