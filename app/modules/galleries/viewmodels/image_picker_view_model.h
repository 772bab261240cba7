#pragma once

#include <QStringList>

#include "config/view_model.h"

namespace galleries {

// The pictures chosen for a comment, as file paths.
class ImagePickerViewModel : public ViewModel {
  Q_OBJECT
 public:
  using ViewModel::ViewModel;

  QStringList selectedImages() const { return images_; }
  void addImage(const QString& path) {
    images_.append(path);
    safeNotify();
  }
  void clearImages() {
    images_.clear();
    safeNotify();
  }

 private:
  QStringList images_;
};

}  // namespace galleries
