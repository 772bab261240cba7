#include "modules/chats/chats_routes.h"

#include "ui/placeholder_screen.h"

// The screens of this module are not built yet: each route shows the placeholder page.
RouteTable ChatsRoutes::routes() {
  return placeholderRoutes({
      QStringLiteral("/chat_index"),
      QStringLiteral("/chat_detail"),
      QStringLiteral("/friend_index"),
  });
}
