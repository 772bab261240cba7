#pragma once

#include <QFuture>
#include <QPointer>
#include <QVariant>
#include <QVariantMap>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class RouteContext;

namespace comments {
class CommentViewModel;
class Keyboard;
}  // namespace comments

namespace posts {

class ApiPostVipViewModel;
class PostVipViewModel;

// The post page: the cached post, its VIP sub-posts and comment threads, the reply bar,
// and the download of sub-posts and comments.
class ViewScreen : public QWidget {
  Q_OBJECT
 public:
  ViewScreen(RouteContext& ctx, const QVariantMap& post, QWidget* parent = nullptr);

  const QVariantMap post;
  QVariant replyToIdBackend;
  QString replyToUserName;
  bool showInput = false;

  // The cached sub-posts, then the comments; the future ends when both are read.
  QFuture<void> reloadData();
  // The download, then the cache read again and its result shown.
  void _updateFromApi();
  // Opens the bar for a new comment (no reply target).
  void startComment();
  // Opens the bar answering the thread of a top-level comment.
  void replyTo(const QVariantMap& topLevel);

  comments::Keyboard* keyboard() const { return keyboard_; }
  QLineEdit* commentField() const { return commentController_; }
  QLabel* replyLabel() const { return replyLabel_; }
  QWidget* comments() const { return comments_; }
  QWidget* vipArea() const { return vips_; }
  // Sub-post cards are drawn a page at a time, the next page once the paging entry after
  // the drawn ones is really painted on screen, so a post with thousands opens at once.
  static constexpr int kVipPage = 20;

  // Whether a thumbnail name may be looked up as a file in the "thumbs" folder: a plain
  // file name, never a path.
  static bool isPlainFileName(const QString& name);
  // The local thumbnail file of an entry, or a null text.
  static QString localThumbnail(const QString& entry);

 private:
  void redrawVips();
  // Draws the next page of sub-post cards before the paging entry (removed after the last).
  void drawMoreVips();
  bool eventFilter(QObject* watched, QEvent* event) override;
  void redrawComments();
  void redrawDownload();
  void showKeyboard();
  QFuture<bool> send(const QString& text, const QStringList& images);
  void openGallery(const QStringList& images, int index);
  QWidget* vipCard(const QVariantMap& vip, QWidget* parent);

  QPointer<PostVipViewModel> vmPostVip_;
  QPointer<ApiPostVipViewModel> vmApiPostVip_;
  QPointer<comments::CommentViewModel> vmComment_;
  QWidget* vips_;
  QVBoxLayout* vipsLayout_;
  QWidget* vipsMore_ = nullptr;  // the paging entry while cards remain undrawn
  int vipsDrawn_ = 0;
  bool vipsPagePending_ = false;
  QWidget* comments_;
  QVBoxLayout* commentsLayout_;
  QStackedWidget* download_;
  QLineEdit* commentController_;
  QLabel* replyLabel_;
  QWidget* emojiButton_;
  comments::Keyboard* keyboard_;
};

}  // namespace posts
