/*
 * Maps the three chat route names to screen factories; only the index route provides an
 * AuthViewModel into its context before building the screen that reads it.
 */
#include "modules/chats/chats_routes.h"

#include "modules/chats/views/chat_screens.h"
#include "modules/users/viewmodels/auth_view_model.h"

RouteTable ChatsRoutes::routes() {
  return {
      {QStringLiteral("/chat_index"),
       [](RouteContext& ctx) -> QWidget* {
         ctx.provide<AuthViewModel>();
         return new chats::IndexScreen(ctx);
       }},
      {QStringLiteral("/chat_detail"), [](RouteContext&) -> QWidget* { return new chats::ChatDetailScreen; }},
      {QStringLiteral("/friend_index"), [](RouteContext&) -> QWidget* { return new chats::FriendIndexScreen; }},
  };
}
