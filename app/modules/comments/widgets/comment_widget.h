#pragma once

#include <QSet>
#include <QVariantList>
#include <QVariantMap>
#include <QWidget>
#include <functional>

class QPushButton;

namespace comments {

// One comment with its answers below it, indented. The reply action is called with the
// comment's server id.
class CommentWidget : public QWidget {
  Q_OBJECT
 public:
  using ReplyAction = std::function<void(const QVariant& idBackend)>;
  static constexpr int kMaxDepth = 32;

  CommentWidget(const QVariantMap& comment, const QVariantList& replies, ReplyAction onReply, QWidget* parent = nullptr);

  QPushButton* replyButton() const { return reply_; }
  QList<CommentWidget*> replyWidgets() const { return replyWidgets_; }

 private:
  // `above` holds the server ids of the comments this one answers, so a damaged tree
  // (a comment among its own answers) cannot nest without end; depth is bounded too.
  CommentWidget(const QVariantMap& comment, const QVariantList& replies, ReplyAction onReply, QSet<qint64> above,
                QWidget* parent);
  void build(const QVariantMap& comment, const QVariantList& replies, const QSet<qint64>& above);

  ReplyAction onReply_;
  QPushButton* reply_ = nullptr;
  QList<CommentWidget*> replyWidgets_;
};

}  // namespace comments
