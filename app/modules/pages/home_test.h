#pragma once

#include <QWidget>

// A test page: a title bar "Test Screen" and one button "Quay lại" that closes the page.
class HomeTest : public QWidget {
  Q_OBJECT
 public:
  explicit HomeTest(QWidget* parent = nullptr);
};
