#pragma once

#include <QStringList>
#include <QWidget>

class QStackedWidget;
class QToolButton;

namespace galleries {

// Full-screen pictures on black, one page per address, starting at `initialIndex`. Each
// page fetches its picture when first shown; the arrow keys, a horizontal wheel and the
// side arrows turn pages; the close icon closes the page.
class GalleryView : public QWidget {
  Q_OBJECT
 public:
  GalleryView(const QStringList& images, int initialIndex, QWidget* parent = nullptr);

  int currentIndex() const;
  void setCurrentIndex(int index);
  int count() const { return int(images_.size()); }
  QWidget* page(int index) const;
  QToolButton* closeButton() const { return close_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void load(int index);
  void placeOverlay();

  QStringList images_;
  QStackedWidget* pages_;
  QToolButton* close_;
  QToolButton* previous_;
  QToolButton* next_;
};

}  // namespace galleries
