#pragma once

#include <QByteArray>
#include <QFuture>
#include <QImage>
#include <QWidget>

class QStackedLayout;

namespace galleries {

// A file-server picture at the full width it is given, cropped to fill: a spinner while
// it loads, a grey broken-picture icon when there is none.
class TokenImage : public QWidget {
  Q_OBJECT
 public:
  explicit TokenImage(const QString& address, QWidget* parent = nullptr);

  // The picture's bytes (see galleries::fetchTokenImage in the services).
  static QFuture<QByteArray> fetchTokenImage(const QString& address);

  enum class State { Loading, Broken, Shown };
  State state() const { return state_; }
  const QImage& image() const { return image_; }
  // Fetches again (the element's rebuild).
  void reload();

  QSize sizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void setState(State state);

  QString address_;
  QImage image_;
  State state_ = State::Loading;
  QStackedLayout* stack_;
  QWidget* picture_;
  int generation_ = 0;
};

// The centred spinner and the grey broken-picture icon (size 80) of picture pages.
QWidget* pictureSpinner(QWidget* parent);
QWidget* brokenPicture(QWidget* parent, int size = 80);

}  // namespace galleries
