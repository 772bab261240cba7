#pragma once

#include <QFrame>

class QLabel;

// A message strip at the bottom of a window: an icon and a wrapping text, green with a
// check mark for success, deep orange with an error mark otherwise. Shown through
// `UIHelpers::showSnackBar`; a new one removes the ones before it at once.
class SnackBar : public QFrame {
  Q_OBJECT
 public:
  static constexpr int kDisplayMs = 4000;

  // Removes every snack bar of `window` and shows one with this text.
  static SnackBar* show(QWidget* window, bool status, const QString& text);
  static QList<SnackBar*> visibleIn(QWidget* window);

  QString text() const;
  bool isSuccess() const { return status_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  SnackBar(QWidget* window, bool status, const QString& text);
  void place();

  bool status_;
  QLabel* text_;
};
