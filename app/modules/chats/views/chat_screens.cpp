/*
 * Builds the three chat pages on one shared layout. Each page has a compact title bar over a
 * frameless scroll area holding the chat icon bar, a grey divider and, on the two inner pages, a
 * user button. After construction, the index page defers a login check to the event loop. It
 * replaces itself with the login page when nobody is signed in.
 */
#include "modules/chats/views/chat_screens.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "config/translations.h"
#include "modules/chats/widgets/resizable_left_menu.h"
#include "modules/forums/widgets/community_app_bar.h"
#include "modules/users/viewmodels/auth_view_model.h"
#include "ui/app_bar.h"
#include "ui/navigator.h"
#include "ui/route.h"

namespace chats {

namespace {
// The title bar above a scrolling row of the chat menu and a divider, and, when asked,
// the button to the account page.
void buildPage(QWidget* page, const QString& titleKey, bool userButton) {
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(community::compactAppBar(translate(titleKey), page, true));
  auto* scroll = new QScrollArea(page);
  // Resizable, so the content row follows the viewport instead of keeping its size hint.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* content = new QWidget(scroll);
  auto* row = new QHBoxLayout(content);
  row->setContentsMargins(2, 2, 2, 2);
  row->addWidget(new ResizableLeftMenu(content));
  auto* divider = new QFrame(content);
  divider->setObjectName(QStringLiteral("chatDivider"));
  divider->setFixedWidth(2);
  divider->setStyleSheet(QStringLiteral("#chatDivider { background: grey; }"));
  auto* dividerBox = new QVBoxLayout;
  // The vertical margins keep the divider 8 px short of the row's top and bottom.
  dividerBox->setContentsMargins(0, 8, 0, 8);
  dividerBox->addWidget(divider);
  row->addLayout(dividerBox);
  if (userButton) {
    auto* user = new QPushButton(translate(QStringLiteral("user")), content);
    user->setObjectName(QStringLiteral("userButton"));
    QObject::connect(user, &QPushButton::clicked, page,
                     [page] { Navigator::of(page)->pushReplacementNamed(QStringLiteral("/user")); });
    row->addWidget(user, 0, Qt::AlignTop);
  }
  // The stretch keeps menu, divider and button against the left edge.
  row->addStretch(1);
  scroll->setWidget(content);
  layout->addWidget(scroll, 1);
}
}  // namespace

IndexScreen::IndexScreen(RouteContext& ctx, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("chatIndexScreen"));
  buildPage(this, QStringLiteral("message_title_page"), false);
  // The QPointer becomes null if the view model is destroyed before the timer fires, which the
  // lambda checks first.
  QPointer<AuthViewModel> auth(ctx.read<AuthViewModel>());
  // Only a signed-in user may stay: after the first frame the page gives way to the login.
  QTimer::singleShot(0, this, [this, auth] {
    if (!auth) return;
    auth->checkLoginStatus();
    // Navigates only while this page is still mounted in a navigator.
    if (!auth->isLoggedIn && Navigator::isMounted(this)) Navigator::of(this)->pushReplacementNamed(QStringLiteral("/login"));
  });
}

ChatDetailScreen::ChatDetailScreen(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("chatDetailScreen"));
  buildPage(this, QStringLiteral("message_title_page"), true);
}

FriendIndexScreen::FriendIndexScreen(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("friendIndexScreen"));
  buildPage(this, QStringLiteral("friend_index"), true);
}

}  // namespace chats
