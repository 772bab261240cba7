#pragma once

#include <QStringList>
#include <QWidget>
#include <functional>

class QListWidget;
class QPushButton;

namespace galleries {

// "Chọn ảnh": picks several pictures from disk, shows them as 100 x 100 previews and
// hands their paths to `onPicked`. An empty pick changes nothing.
class ImagePickerCropper : public QWidget {
  Q_OBJECT
 public:
  explicit ImagePickerCropper(std::function<void(const QStringList&)> onPicked, QWidget* parent = nullptr);

  // The platform's picture picker; tests put their own.
  std::function<QStringList(QWidget*)> picker;

  QStringList chosen() const { return chosen_; }
  QPushButton* pickButton() const { return button_; }
  QListWidget* previews() const { return previews_; }
  // Opens the picker and takes what it gives.
  void pick();

 private:
  std::function<void(const QStringList&)> onPicked_;
  QStringList chosen_;
  QPushButton* button_;
  QListWidget* previews_;
};

}  // namespace galleries
