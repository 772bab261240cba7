#pragma once

#include <QWidget>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace mobiles {

// The serial/IMEI form of the phone tools page: one required field and "Submit".
// Field and button stand side by side from 600 px of width, stacked below that.
class ImeiFormAddScreen : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kWideFrom = 600;

  explicit ImeiFormAddScreen(QWidget* parent = nullptr);

  QLineEdit* field() const { return field_; }
  bool isStacked() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void submit();
  void arrange(int width);

  QWidget* form_;
  QBoxLayout* formRow_;
  QLineEdit* field_;
  QLabel* error_;
  QPushButton* submit_;
};

}  // namespace mobiles
