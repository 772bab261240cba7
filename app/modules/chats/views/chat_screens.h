#pragma once

#include <QWidget>

class RouteContext;

namespace chats {

// The chat pages: the title, the chat menu and, on the inner pages, the way to the
// account page. They send and keep no messages yet.
class IndexScreen : public QWidget {
  Q_OBJECT
 public:
  explicit IndexScreen(RouteContext& ctx, QWidget* parent = nullptr);
};

class ChatDetailScreen : public QWidget {
  Q_OBJECT
 public:
  explicit ChatDetailScreen(QWidget* parent = nullptr);
};

class FriendIndexScreen : public QWidget {
  Q_OBJECT
 public:
  explicit FriendIndexScreen(QWidget* parent = nullptr);
};

}  // namespace chats
