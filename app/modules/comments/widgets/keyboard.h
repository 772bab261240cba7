#pragma once

#include <QFuture>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QToolButton;

namespace galleries {
class ImagePickerViewModel;
}

namespace comments {

// The message bar at the bottom of the post page: a picture button with the count of
// chosen pictures, the host's own controls, the text field and the send button.
class Keyboard : public QWidget {
  Q_OBJECT
 public:
  // Called with the trimmed text and the chosen picture paths; gives whether the send
  // succeeded.
  using SendAction = std::function<QFuture<bool>(const QString& text, const QStringList& images)>;

  Keyboard(QLineEdit* field, galleries::ImagePickerViewModel* pictures, SendAction onSend,
           const QList<QWidget*>& controls = {}, QWidget* parent = nullptr);

  QLineEdit* field() const { return field_; }
  QToolButton* sendButton() const { return send_; }
  QToolButton* pictureButton() const { return pictureButton_; }
  int badgeCount() const { return badgeCount_; }

  // Opens the picture picker in a bottom sheet.
  void pickPictures();
  // Takes what the picker reports as the chosen pictures.
  void takePictures(const QStringList& paths);
  // Sends the text and pictures. Both stay until the send has succeeded, so a failed
  // send loses nothing; the button is disabled while one runs.
  void send();

 private:
  void setBadge(int count);

  QLineEdit* field_;
  QPointer<galleries::ImagePickerViewModel> pictures_;
  SendAction onSend_;
  QToolButton* pictureButton_;
  QLabel* badge_;
  QToolButton* send_;
  int badgeCount_ = 0;
  bool sending_ = false;
};

}  // namespace comments
