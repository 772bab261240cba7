/*
 * Builds the widget for one comment: a framed box with an initial-letter avatar, the author, a
 * relative time, a Reply button, the rich-text body and an optional picture, then the replies as
 * nested CommentWidgets indented below it. The public constructor starts with an empty set of
 * ancestor ids. Each nested widget is built through the private constructor with the server ids on
 * its path, so a reply whose id is already above it is skipped, and nesting stops once the path
 * holds kMaxDepth ids. All nested widgets share one reply action, so a click at any depth calls it
 * with that comment's id_backend.
 */
#include "modules/comments/widgets/comment_widget.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QNetworkRequest>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "config/format_helpers.h"
#include "config/http_client.h"
#include "config/time_ago.h"
#include "modules/advs/widgets/adv_picture.h"
#include "modules/forums/widgets/community_app_bar.h"

namespace comments {

namespace {
// A 28 x 28 label whose 14px radius makes it a circle, showing the first letter of the name in
// upper case; an empty name gives a blank circle.
QLabel* avatar(const QString& userName, QWidget* parent) {
  auto* label = new QLabel(userName.isEmpty() ? QString() : userName.left(1).toUpper(), parent);
  label->setObjectName(QStringLiteral("commentAvatar"));
  label->setFixedSize(28, 28);
  label->setAlignment(Qt::AlignCenter);
  label->setStyleSheet(QStringLiteral("#commentAvatar { background: #607d8b; color: white; border-radius: 14px; font-size: 12px; }"));
  return label;
}

// The comment's picture, fetched without a token (http and https only), 120 x 120
// cropped to fill.
QLabel* picture(const QString& address, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(QStringLiteral("commentImage"));
  label->setFixedSize(120, 120);
  label->setStyleSheet(QStringLiteral("#commentImage { background: #eeeeee; }"));
  const QUrl url(address);
  const QString scheme = url.scheme().toLower();
  // An invalid address or any other scheme keeps the grey placeholder, and no request is sent.
  if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) return label;
  // The reply may arrive after the label is gone, so the continuation checks this guarded pointer
  // before touching it.
  QPointer<QLabel> target(label);
  HttpClient::send(QNetworkRequest(url), "GET").then(label, [target](const HttpReply& reply) {
    QImage image;
    if (!target || !reply.ok() || !image.loadFromData(reply.body)) return;
    // Scaling by expanding makes the shorter side 120 and the centre is then cut out: a 240 x 160
    // image becomes 180 x 120, and the copy starts at x (180 - 120) / 2 = 30, y 0.
    const QImage filled = image.scaled(120, 120, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    target->setPixmap(QPixmap::fromImage(filled.copy((filled.width() - 120) / 2, (filled.height() - 120) / 2, 120, 120)));
  });
  return label;
}
}  // namespace

// A top-level comment has nothing above it, so it starts from an empty ancestor set.
CommentWidget::CommentWidget(const QVariantMap& comment, const QVariantList& replies, ReplyAction onReply, QWidget* parent)
    : CommentWidget(comment, replies, std::move(onReply), QSet<qint64>(), parent) {}

CommentWidget::CommentWidget(const QVariantMap& comment, const QVariantList& replies, ReplyAction onReply,
                             QSet<qint64> above, QWidget* parent)
    : QWidget(parent), onReply_(std::move(onReply)) {
  build(comment, replies, above);
}

void CommentWidget::build(const QVariantMap& comment, const QVariantList& replies, const QSet<qint64>& above) {
  setObjectName(QStringLiteral("commentWidget"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 6, 0, 6);
  outer->setSpacing(0);
  auto* box = new QFrame(this);
  box->setObjectName(QStringLiteral("commentBox"));
  box->setStyleSheet(QStringLiteral("#commentBox { background: #fafafa; border: 1px solid #e0e0e0; border-radius: 8px; }"));
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(8, 8, 8, 8);
  column->setSpacing(0);

  auto* header = new QHBoxLayout;
  header->setSpacing(6);
  const QVariant name = comment.value(QStringLiteral("user_name"));
  header->addWidget(avatar(name.toString(), box));
  // Only a null user_name shows the fixed placeholder name; an empty but non-null name gives an
  // empty label.
  auto* author = new QLabel(name.isNull() ? QStringLiteral("Ẩn danh") : name.toString(), box);
  author->setObjectName(QStringLiteral("commentAuthor"));
  author->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 13px;"));
  header->addWidget(author, 1);
  const QVariant created = comment.value(QStringLiteral("created_at"));
  // The time label appears only for a non-empty text that parses to a valid date; anything else
  // leaves the header without it.
  if (created.typeId() == QMetaType::QString && !created.toString().isEmpty()) {
    const QDateTime when = parseDateTime(created.toString());
    if (when.isValid()) {
      auto* ago = new QLabel(timeAgo(when), box);
      ago->setObjectName(QStringLiteral("commentTimeAgo"));
      ago->setStyleSheet(QStringLiteral("color: grey; font-size: 10px;"));
      header->addWidget(ago);
    }
  }
  reply_ = new QPushButton(QStringLiteral("Reply"), box);
  reply_->setObjectName(QStringLiteral("replyButton"));
  reply_->setFlat(true);
  reply_->setStyleSheet(QStringLiteral("font-size: 12px; color: #1976d2;"));
  const QVariant idBackend = comment.value(QStringLiteral("id_backend"));
  // The id is captured as it was read, so a comment without id_backend calls the action with a
  // null QVariant.
  connect(reply_, &QPushButton::clicked, this, [this, idBackend] {
    if (onReply_) onReply_(idBackend);
  });
  header->addWidget(reply_);
  column->addLayout(header);
  column->addSpacing(4);

  const QString content = comment.value(QStringLiteral("content")).toString();
  // Empty content is replaced by a placeholder paragraph; any other content is shown as HTML.
  auto* text = new QLabel(community::styledHtml(content.isEmpty() ? QStringLiteral("<p>Chưa có nội dung</p>") : content,
                                                QStringLiteral("margin: 0; padding: 0; line-height: 156%; font-size: 14px;")),
                          box);
  text->setObjectName(QStringLiteral("commentContent"));
  text->setTextFormat(Qt::RichText);
  text->setWordWrap(true);
  // Clicked links are handed to advs::openLink instead of QLabel's own handling.
  connect(text, &QLabel::linkActivated, text, [](const QString& link) { advs::openLink(link); });
  column->addWidget(text);

  const QVariant image = comment.value(QStringLiteral("image"));
  if (image.typeId() == QMetaType::QString && !image.toString().isEmpty()) {
    column->addSpacing(6);
    column->addWidget(picture(image.toString(), box));
  }
  outer->addWidget(box);

  // The path counts distinct ids: a top-level comment makes a path of size 1, and replies stop
  // being built once it reaches kMaxDepth. A missing id counts as 0.
  QSet<qint64> path = above;
  path.insert(idBackend.toLongLong());
  if (replies.isEmpty() || path.size() >= kMaxDepth) return;
  auto* answers = new QVBoxLayout;
  answers->setContentsMargins(20, 8, 0, 0);
  answers->setSpacing(0);
  for (const QVariant& reply : replies) {
    const QVariantMap child = reply.toMap();
    const qint64 childId = child.value(QStringLiteral("id_backend")).toLongLong();
    // Id 0 is never skipped, because many comments can share it; only a nonzero id already on the
    // path marks a loop.
    if (childId != 0 && path.contains(childId)) continue;
    // Each reply gets its own "children" list as replies, the same reply action, and the path
    // extended by this comment.
    auto* widget = new CommentWidget(child, child.value(QStringLiteral("children")).toList(), onReply_, path, this);
    // Kept so replyWidgets() can reach the nested widgets in the order they were added.
    replyWidgets_.append(widget);
    answers->addWidget(widget);
  }
  outer->addLayout(answers);
}

}  // namespace comments
