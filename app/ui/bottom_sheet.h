#pragma once

#include <QWidget>

class QFrame;

// A modal sheet that rises from the bottom of a window over a dimmed scrim. A tap on the
// scrim, Escape and the system back action dismiss it; the content closes it itself
// with `close()` (the sheet deletes itself when closed).
//
//   auto* sheet = BottomSheet::show(this, new MyContent);
//   connect(content, &MyContent::done, sheet, &BottomSheet::close);
class BottomSheet : public QWidget {
  Q_OBJECT
 public:
  static BottomSheet* show(QWidget* context, QWidget* content);
  // The sheet open over the window of `widget`, if any.
  static BottomSheet* openIn(QWidget* widget);

  QWidget* content() const { return content_; }

 Q_SIGNALS:
  void closed();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  BottomSheet(QWidget* window, QWidget* content);
  void place();

  QFrame* panel_;
  QWidget* content_;
};
