/*
 * Shows one post: its header, body and pictures, its cached sub-posts, like and comment buttons,
 * the comments, an update button and a comment keyboard that starts hidden. The constructor reads
 * view models from the route context and redraws three areas whenever their view model signals a
 * change. After construction it loads the local sub-posts and then the comments, fetching from the
 * server if no sub-posts were cached. Sub-post cards are added page by page as a paging indicator
 * gets painted in view. Sending a comment goes through the comment view model together with the
 * current reply target.
 */
#include "modules/forums/views/view_screen.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/app_paths.h"
#include "config/translations.h"
#include "modules/advs/widgets/adv_picture.h"
#include "modules/comments/viewmodels/comment_view_model.h"
#include "modules/comments/widgets/comment_widget.h"
#include "modules/comments/widgets/keyboard.h"
#include "modules/forums/viewmodels/api_post_vip_view_model.h"
#include "modules/forums/viewmodels/post_view_model.h"
#include "modules/forums/viewmodels/post_vip_view_model.h"
#include "modules/forums/widgets/community_app_bar.h"
#include "modules/galleries/viewmodels/image_picker_view_model.h"
#include "modules/galleries/widgets/token_image.h"
#include "ui/app_bar.h"
#include "ui/app_icons.h"
#include "ui/busy_indicator.h"
#include "ui/clear_layout.h"
#include "ui/flow_layout.h"
#include "ui/navigator.h"
#include "ui/route.h"
#include "ui/snack_bar.h"
#include "ui/ui_helpers.h"

namespace posts {

namespace {
// Null maps to a null QString, so callers can test isEmpty for both missing and empty values.
QString textOf(const QVariant& value) { return value.isNull() ? QString() : value.toString(); }

QLabel* html(const QString& content, const QString& css, QWidget* parent) {
  auto* label = new QLabel(community::styledHtml(content, css), parent);
  label->setTextFormat(Qt::RichText);
  label->setWordWrap(true);
  // Link clicks go to advs::openLink; the label is the context object, so the connection ends with
  // the label.
  QObject::connect(label, &QLabel::linkActivated, label, [](const QString& link) { advs::openLink(link); });
  return label;
}

// A square picture tile that calls `onTap` when clicked.
class Tile : public QWidget {
 public:
  // The tile reparents its content and makes it ignore mouse input, so clicks reach the tile's own
  // release handler.
  Tile(QWidget* content, int side, std::function<void()> onTap, QWidget* parent) : QWidget(parent), onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("pictureTile"));
    setFixedSize(side, side);
    setCursor(Qt::PointingHandCursor);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    content->setParent(this);
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(content);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && onTap_) onTap_();
  }

 private:
  std::function<void()> onTap_;
};

QLabel* localPicture(const QString& path, int side) {
  auto* label = new QLabel;
  label->setObjectName(QStringLiteral("localThumbnail"));
  const QPixmap pixmap(path);
  // The picture is scaled to cover the square and then cropped from the top-left. For example, a
  // 200x100 image at side 100 scales to 200x100 and keeps its left 100x100.
  label->setPixmap(pixmap.scaled(side, side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation).copy(0, 0, side, side));
  return label;
}
}  // namespace

bool ViewScreen::isPlainFileName(const QString& name) {
  // Rejects names such as "..", "a/b" or "a\b" before they are joined to the thumbs folder path.
  return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") && !name.contains(QLatin1Char('/')) &&
         !name.contains(QLatin1Char('\\'));
}

QString ViewScreen::localThumbnail(const QString& entry) {
  if (!isPlainFileName(entry)) return {};
  const QString path = AppPaths::appSupportDir() + QStringLiteral("/thumbs/") + entry;
  // Returns null unless a regular file exists there; vipCard uses this to choose a local picture
  // over a network one.
  return QFileInfo(path).isFile() ? path : QString();
}

ViewScreen::ViewScreen(RouteContext& ctx, const QVariantMap& postMap, QWidget* parent)
    : QWidget(parent),
      post(postMap),
      vmPostVip_(ctx.read<PostVipViewModel>()),
      vmApiPostVip_(ctx.read<ApiPostVipViewModel>()),
      vmComment_(ctx.read<comments::CommentViewModel>()) {
  setObjectName(QStringLiteral("postViewScreen"));
  ctx.read<PostViewModel>();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  const QString name = textOf(post.value(QStringLiteral("name")));
  layout->addWidget(community::compactAppBar(name.isEmpty() ? QStringLiteral(" trống") : name, this));

  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("postScroll"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* content = new QWidget(scroll);
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(12, 12, 12, 12);
  column->setSpacing(8);

  const QString author = textOf(post.value(QStringLiteral("user_name")));
  if (!author.isEmpty()) {
    auto* by = new QLabel(QStringLiteral("Tác giả: ") + author, content);
    by->setObjectName(QStringLiteral("postAuthor"));
    by->setStyleSheet(QStringLiteral("color: grey; font-style: italic; font-size: 12px;"));
    column->addWidget(by);
  }
  const QString body = textOf(post.value(QStringLiteral("content")));
  auto* text = html(body.isEmpty() ? QStringLiteral("<p>Chưa có nội dung</p>") : body,
                    QStringLiteral("font-size: 14px; line-height: 130%; margin: 0; padding: 0;"), content);
  text->setObjectName(QStringLiteral("postContent"));
  column->addWidget(text);

  // The post's own pictures, through the file server.
  const QString serveUrl = textOf(post.value(QStringLiteral("serve_url")));
  QStringList pictures;
  // Each picture address is serve_url followed directly by the id, with no separator added.
  for (const QString& id : PostViewModel::parseImageList(post.value(QStringLiteral("list_image_id")))) pictures << serveUrl + id;
  if (!pictures.isEmpty()) {
    auto* holder = new QWidget(content);
    auto* flow = new FlowLayout(holder, 8);
    for (int i = 0; i < pictures.size(); ++i)
      flow->addWidget(new Tile(new galleries::TokenImage(pictures[i]), 160, [this, pictures, i] { openGallery(pictures, i); }, holder));
    column->addWidget(holder);
  }

  vips_ = new QWidget(content);
  vips_->setObjectName(QStringLiteral("vipArea"));
  vipsLayout_ = new QVBoxLayout(vips_);
  vipsLayout_->setContentsMargins(0, 0, 0, 0);
  column->addWidget(vips_);

  auto* actions = new QHBoxLayout;
  auto* like = new QToolButton(content);
  like->setObjectName(QStringLiteral("likeButton"));
  like->setIcon(AppIcons::icon(AppIcon::Heart, QColor(0x9e, 0x9e, 0x9e)));
  like->setAutoRaise(true);
  actions->addWidget(like);
  // A missing or non-numeric likes value shows as 0.
  auto* likes = new QLabel(QString::number(post.value(QStringLiteral("likes")).toLongLong()), content);
  likes->setObjectName(QStringLiteral("likeCount"));
  actions->addWidget(likes);
  auto* comment = new QPushButton(AppIcons::icon(AppIcon::Comment), QStringLiteral("Bình luận"), content);
  comment->setObjectName(QStringLiteral("commentButton"));
  comment->setFlat(true);
  connect(comment, &QPushButton::clicked, this, &ViewScreen::startComment);
  actions->addWidget(comment);
  actions->addStretch(1);
  column->addLayout(actions);

  comments_ = new QWidget(content);
  comments_->setObjectName(QStringLiteral("commentArea"));
  commentsLayout_ = new QVBoxLayout(comments_);
  commentsLayout_->setContentsMargins(0, 0, 0, 0);
  commentsLayout_->setSpacing(0);
  column->addWidget(comments_);

  // Page 0 holds the update button and page 1 a loading indicator; redrawDownload picks between
  // them.
  download_ = new QStackedWidget(content);
  download_->setObjectName(QStringLiteral("downloadArea"));
  auto* update = new QPushButton(AppIcons::icon(AppIcon::ChevronDown), translate(QStringLiteral("update")), download_);
  update->setObjectName(QStringLiteral("downloadButton"));
  update->setStyleSheet(QStringLiteral("QPushButton { background: #e3f2fd; border-radius: 4px; padding: 6px 12px; }"));
  connect(update, &QPushButton::clicked, this, &ViewScreen::_updateFromApi);
  download_->addWidget(update);
  download_->addWidget(UIHelpers::loadingIndicator(translate(QStringLiteral("loading_from_server")), download_));
  download_->setFixedHeight(48);
  auto* downloadRow = new QHBoxLayout;
  downloadRow->addWidget(download_);
  downloadRow->addStretch(1);
  column->addLayout(downloadRow);
  column->addStretch(1);
  scroll->setWidget(content);
  layout->addWidget(scroll, 1);

  // These widgets are created without a parent and handed to the keyboard; showKeyboard later
  // toggles replyLabel_ and emojiButton_.
  commentController_ = new QLineEdit;
  replyLabel_ = new QLabel;
  replyLabel_->setObjectName(QStringLiteral("replyTarget"));
  replyLabel_->setStyleSheet(QStringLiteral("color: grey; font-size: 12px;"));
  auto* emoji = new QToolButton;
  emoji->setObjectName(QStringLiteral("emojiButton"));
  emoji->setIcon(AppIcons::icon(AppIcon::Emoji, QColor(0x75, 0x75, 0x75)));
  emoji->setAutoRaise(true);
  emojiButton_ = emoji;
  keyboard_ = new comments::Keyboard(
      commentController_, ctx.read<galleries::ImagePickerViewModel>(),
      [this](const QString& text, const QStringList& images) { return send(text, images); }, {replyLabel_, emoji}, this);
  keyboard_->hide();
  layout->addWidget(keyboard_);

  // Any of these view models may be absent from the context, so every use of them is guarded by a
  // null check.
  if (vmPostVip_) connect(vmPostVip_, &ViewModel::changed, this, &ViewScreen::redrawVips);
  if (vmComment_) connect(vmComment_, &ViewModel::changed, this, &ViewScreen::redrawComments);
  if (vmApiPostVip_) connect(vmApiPostVip_, &ViewModel::changed, this, &ViewScreen::redrawDownload);
  // The first draws show each area's state before any read starts.
  redrawVips();
  redrawComments();
  redrawDownload();

  // This is deferred to the event loop so loading begins once the screen is built. The server
  // fetch runs only when the local read found no sub-posts.
  QTimer::singleShot(0, this, [this] {
    reloadData().then(this, [this] {
      if (vmPostVip_ && vmPostVip_->vips.isEmpty()) _updateFromApi();
    });
  });
}

QFuture<void> ViewScreen::reloadData() {
  const QVariant id = post.value(QStringLiteral("id"));
  // Without a sub-post view model, an already-finished success future lets the comments still
  // load.
  QFuture<NotifyBack> vips = vmPostVip_ ? vmPostVip_->loadData(id) : readyNotify(NotifyBack::ok(QStringLiteral("success")));
  return vips.then(this, [this, id](const NotifyBack&) {
    // Comments load after the sub-posts, whatever the result of that read.
    if (vmComment_) vmComment_->loadComments(id);
  });
}

void ViewScreen::_updateFromApi() {
  // The loading check stops a second tap from starting a parallel download.
  if (!vmApiPostVip_ || vmApiPostVip_->isLoading()) return;
  vmApiPostVip_->apiGet(post.value(QStringLiteral("id_backend")).toLongLong(), post.value(QStringLiteral("id")).toLongLong())
      .then(this, [this](const NotifyBack& result) {
        // The screen may have been popped while the request ran; in that case no reload or snack
        // bar follows.
        if (!Navigator::isMounted(this)) return;
        // The snack bar waits for the reload, so its message appears together with the refreshed
        // lists.
        reloadData().then(this, [this, result] { UIHelpers::showSnackBar(this, result); });
      });
}

void ViewScreen::redrawDownload() {
  download_->setCurrentIndex(vmApiPostVip_ && vmApiPostVip_->isLoading() ? 1 : 0);
}

void ViewScreen::redrawVips() {
  // Rebuilds from scratch: the old cards and the paging indicator are removed, so vipsMore_ and
  // the drawn count are reset with them.
  clearLayout(vipsLayout_);
  vipsMore_ = nullptr;
  vipsDrawn_ = 0;
  if (!vmPostVip_) return;
  if (vmPostVip_->isLoading()) {
    vipsLayout_->addWidget(new BusyIndicator(24, 2.5, QColor(0x60, 0x7d, 0x8b), vips_), 0, Qt::AlignHCenter);
    return;
  }
  const auto notice = [this](const QString& text, const char* objectName) {
    auto* label = new QLabel(text, vips_);
    label->setObjectName(QLatin1String(objectName));
    label->setWordWrap(true);
    vipsLayout_->addWidget(label);
  };
  if (vmPostVip_->vips.isEmpty()) return notice(QStringLiteral("Chưa có Vips"), "noVips");
  // A failed read keeps the previous rows, so this error shows only when some rows were already
  // loaded.
  if (!vmPostVip_->errorText.isNull()) return notice(vmPostVip_->errorText, "vipError");
  vipsMore_ = new BusyIndicator(24, 2.5, QColor(0x60, 0x7d, 0x8b), vips_);
  vipsMore_->setObjectName(QStringLiteral("vipPaging"));
  // The filter watches this indicator's paint events to learn when it has scrolled into view.
  vipsMore_->installEventFilter(this);
  vipsLayout_->addWidget(vipsMore_, 0, Qt::AlignHCenter);
  // Draws the first page right away; later pages come from eventFilter.
  drawMoreVips();
}

bool ViewScreen::eventFilter(QObject* watched, QEvent* event) {
  // Qt paints only what is on screen: a painted paging entry is one the shop keeper has
  // scrolled to (and never one of a hidden page). The next page follows the paint.
  if (watched == vipsMore_ && event->type() == QEvent::Paint && !vipsPagePending_) {
    // The pending flag collapses repeated paints into one deferred check.
    vipsPagePending_ = true;
    QTimer::singleShot(0, this, [this] {
      vipsPagePending_ = false;
      // A paint can come before the cards above the entry are laid out; only an entry
      // still in view once they are asks for the next page.
      for (int i = 0; i < 4; ++i) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
      // The indicator may have been deleted, by a redraw or by a finished list, before the timer
      // fired.
      if (!vipsMore_ || vipsMore_->visibleRegion().isEmpty()) return;
      drawMoreVips();
    });
  }
  return QWidget::eventFilter(watched, event);
}

void ViewScreen::drawMoreVips() {
  if (!vipsMore_ || !vmPostVip_) return;
  const QList<QVariantMap>& vips = vmPostVip_->vips;
  // end is clamped to the row count, so the last page may be shorter than kVipPage.
  const int end = qMin(int(vips.size()), vipsDrawn_ + kVipPage);
  for (; vipsDrawn_ < end; ++vipsDrawn_)
    vipsLayout_->insertWidget(vipsLayout_->indexOf(vipsMore_), vipCard(vips[vipsDrawn_], vips_));
  if (vipsDrawn_ < vips.size()) {
    // Lay the new cards out now, so that the entry's next paint happens where it really is.
    for (int i = 0; i < 4; ++i) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    return;
  }
  // After the last row the indicator is deleted and nulled, so eventFilter and drawMoreVips stop
  // paging.
  delete vipsMore_;
  vipsMore_ = nullptr;
}

QWidget* ViewScreen::vipCard(const QVariantMap& vip, QWidget* parent) {
  auto* card = new QFrame(parent);
  card->setObjectName(QStringLiteral("vipCard"));
  card->setStyleSheet(QStringLiteral("#vipCard { background: white; border: 1px solid #e0e0e0; border-radius: 8px; }"));
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(8, 8, 8, 8);
  auto* title = new QLabel(vip.value(QStringLiteral("name")).toString(), card);
  title->setObjectName(QStringLiteral("vipName"));
  title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14px;"));
  title->setWordWrap(true);
  column->addWidget(title);
  const QString content = vip.value(QStringLiteral("content")).toString();
  column->addWidget(html(content.isEmpty() ? QStringLiteral("Empty content") : content, QString(), card));

  const QString serveUrl = vip.value(QStringLiteral("serve_url")).toString();
  // Full-size addresses come from the lenient parse and thumbnails from the strict one. When no
  // thumbnails parse, the full-size ids are shown as thumbnails too.
  const QStringList imageIds = PostViewModel::parseImageList(vip.value(QStringLiteral("list_image_id")));
  QStringList full;
  for (const QString& id : imageIds) full << serveUrl + id;
  QStringList entries = PostVipViewModel::parseImageList(vip.value(QStringLiteral("list_thumb_id")));
  if (entries.isEmpty()) entries = imageIds;
  if (!entries.isEmpty()) {
    auto* holder = new QWidget(card);
    auto* flow = new FlowLayout(holder, 6);
    for (int i = 0; i < entries.size(); ++i) {
      const QString& entry = entries[i];
      const QString local = localThumbnail(entry);
      // A thumb entry naming a file in the local thumbs folder is shown from disk. Otherwise an
      // entry starting with "http" is used as it is, and any other entry is appended to serve_url.
      QWidget* picture = !local.isNull() ? static_cast<QWidget*>(localPicture(local, 100))
                                         : new galleries::TokenImage(entry.startsWith(QLatin1String("http")) ? entry : serveUrl + entry);
      // Tapping opens the full-size list at the same index; if thumbnails outnumber full images,
      // openGallery clamps the index.
      flow->addWidget(new Tile(picture, 100, [this, full, i] { openGallery(full, i); }, holder));
    }
    column->addWidget(holder);
  }
  return card;
}

void ViewScreen::openGallery(const QStringList& images, int index) {
  if (images.isEmpty()) return;
  // The index is clamped to the last image, so index 5 with 3 images opens image 2.
  Navigator::of(this)->pushNamed(QStringLiteral("/gallery"),
                                 {{QStringLiteral("images"), images}, {QStringLiteral("initialIndex"), qMin(index, int(images.size()) - 1)}});
}

void ViewScreen::redrawComments() {
  clearLayout(commentsLayout_);
  // A missing comment view model is shown the same way as an empty list.
  if (!vmComment_ || vmComment_->comments.isEmpty()) {
    auto* none = new QLabel(QStringLiteral("Chưa có bình luận"), comments_);
    none->setObjectName(QStringLiteral("noComments"));
    commentsLayout_->addWidget(none);
    return;
  }
  for (const QVariant& item : vmComment_->comments) {
    const QVariantMap top = item.toMap();
    // Every reply in a thread answers its top-level comment.
    commentsLayout_->addWidget(new comments::CommentWidget(
        top, top.value(QStringLiteral("children")).toList(), [this, top](const QVariant&) { replyTo(top); }, comments_));
  }
}

// Each opening clears the text field and shows the reply label only when a reply target is set.
void ViewScreen::showKeyboard() {
  showInput = true;
  const bool replying = !replyToIdBackend.isNull();
  replyLabel_->setVisible(replying);
  emojiButton_->setVisible(true);
  replyLabel_->setText(replying ? QStringLiteral("Trả lời #") + replyToUserName : QString());
  commentController_->clear();
  keyboard_->show();
  commentController_->setFocus();
}

void ViewScreen::startComment() {
  replyToIdBackend = QVariant();
  replyToUserName.clear();
  showKeyboard();
}

void ViewScreen::replyTo(const QVariantMap& topLevel) {
  replyToIdBackend = topLevel.value(QStringLiteral("id_backend"));
  replyToUserName = topLevel.value(QStringLiteral("user_name")).toString();
  showKeyboard();
}

QFuture<bool> ViewScreen::send(const QString& text, const QStringList& images) {
  if (!vmComment_) return readyFuture(false);
  // With no reply target the parent is empty and the comment is top-level; otherwise the parent is
  // the target's server id.
  const RecordValue::OptInt parent =
      replyToIdBackend.isNull() ? RecordValue::OptInt() : RecordValue::OptInt(replyToIdBackend.toLongLong());
  return vmComment_
      ->addComment(text, images, parent, post.value(QStringLiteral("id")).toLongLong(),
                   post.value(QStringLiteral("id_backend")).toLongLong())
      .then(this, [this](const QVariantMap& result) {
        // If the screen was popped meanwhile, the result is dropped and false is returned.
        if (!Navigator::isMounted(this)) return false;
        const bool success = result.value(QStringLiteral("success")).toBool();
        const QString message = result.value(QStringLiteral("message")).toString();
        SnackBar::showFloating(window(), success ? QColor(0x43, 0xa0, 0x47) : QColor(0xe5, 0x39, 0x35),
                               translateOrRaw(message.isEmpty() ? QStringLiteral("unspecified_error") : message),
                               SnackBar::kDisplayMs);
        // Only a success clears the reply target and hides the keyboard; on failure the keyboard
        // stays open with the same target.
        if (success) {
          replyToIdBackend = QVariant();
          replyToUserName.clear();
          showInput = false;
          keyboard_->hide();
        }
        return success;
      });
}

}  // namespace posts
