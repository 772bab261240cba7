/*
 * Shows either the stored account profile or a signed-out page leading to "/login", switching
 * between two stacked pages. The view model's changed signal and the widget's own user_ both feed
 * redraw. Redraw shows the signed-in page only when the model reports a login and a profile has
 * been read. The profile is read once at construction, and the login check runs after the first
 * frame and leaves for "/login" when not logged in. Logout clears the profile at once, before the
 * server's answer arrives.
 */
#include "modules/users/views/index_screen.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "config/translations.h"
#include "modules/users/controllers/login_pos_controller.h"
#include "modules/users/viewmodels/auth_view_model.h"
#include "ui/app_bar.h"
#include "ui/navigator.h"
#include "ui/route.h"

namespace users {

namespace {
QWidget* centred(QWidget* parent, QVBoxLayout** column) {
  auto* page = new QWidget(parent);
  *column = new QVBoxLayout(page);
  (*column)->setContentsMargins(16, 24, 16, 16);
  (*column)->setSpacing(10);
  (*column)->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  return page;
}

// Missing and null entries both give an empty string, so absent profile fields print as an empty
// value after their caption.
QString valueText(const QVariantMap& user, const char* key) {
  const QVariant value = user.value(QString::fromLatin1(key));
  return value.isNull() ? QString() : value.toString();
}
}  // namespace

Index::Index(RouteContext& ctx, QWidget* parent) : QWidget(parent), vm_(ctx.read<AuthViewModel>()) {
  setObjectName(QStringLiteral("userScreen"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(new AppBar(translate(QStringLiteral("user_title_page")), this));
  pages_ = new QStackedWidget(this);
  layout->addWidget(pages_, 1);

  QVBoxLayout* column = nullptr;
  // The signed-out page is added first, so it is index 0 and the signed-in page is index 1, which
  // redraw relies on.
  QWidget* signedOut = centred(pages_, &column);
  signedOut->setObjectName(QStringLiteral("signedOutPage"));
  auto* notSigned = new QLabel(QStringLiteral("❌ Chưa đăng nhập"), signedOut);
  notSigned->setAlignment(Qt::AlignCenter);
  column->addWidget(notSigned);
  auto* signIn = new QPushButton(QStringLiteral("Đăng nhập"), signedOut);
  signIn->setObjectName(QStringLiteral("signInButton"));
  column->addWidget(signIn, 0, Qt::AlignHCenter);
  pages_->addWidget(signedOut);

  QWidget* signedIn = centred(pages_, &column);
  signedIn->setObjectName(QStringLiteral("signedInPage"));
  auto* member = new QLabel(QStringLiteral("✅ Thành Viên "), signedIn);
  QFont bold = member->font();
  bold.setBold(true);
  bold.setPointSizeF(bold.pointSizeF() * 1.2);
  member->setFont(bold);
  column->addWidget(member, 0, Qt::AlignHCenter);
  details_ = new QLabel(signedIn);
  details_->setObjectName(QStringLiteral("accountDetails"));
  // Plain text, so profile values are never read as rich text.
  details_->setTextFormat(Qt::PlainText);
  column->addWidget(details_, 0, Qt::AlignHCenter);
  auto* logoutButton = new QPushButton(translate(QStringLiteral("logout")), signedIn);
  logoutButton->setObjectName(QStringLiteral("logoutButton"));
  column->addWidget(logoutButton, 0, Qt::AlignHCenter);
  pages_->addWidget(signedIn);

  connect(signIn, &QPushButton::clicked, this, [this] {
    if (Navigator* nav = Navigator::of(this)) nav->pushReplacementNamed(QStringLiteral("/login"));
  });
  connect(logoutButton, &QPushButton::clicked, this, &Index::logout);
  connect(vm_, &ViewModel::changed, this, &Index::redraw);
  loadUser();
  // After the first frame: a page without a valid account token gives way to "/login".
  QTimer::singleShot(0, this, &Index::checkLogin);
  redraw();
}

void Index::loadUser() {
  try {
    // When no profile is stored, user_ keeps its current value, which at construction is empty.
    if (auto stored = vm_->getUser()) user_ = std::move(stored);
  } catch (const TokenRecordError&) {
    user_.reset();  // a damaged profile reads as none
  }
  redraw();
}

void Index::checkLogin() {
  vm_->checkLoginStatus();
  if (!vm_->isLoggedIn && Navigator::isMounted(this))
    if (Navigator* nav = Navigator::of(this)) nav->pushReplacementNamed(QStringLiteral("/login"));
}

void Index::logout() {
  // The replace-all navigation runs only if the screen is still on the navigator when the answer
  // comes.
  vm_->logout().then(this, [this] {
    // Whatever the server said: a refused logout keeps the tokens, the page still goes.
    if (!Navigator::isMounted(this)) return;
    if (Navigator* nav = Navigator::of(this)) nav->pushNamedAndRemoveAll(QStringLiteral("/login"));
  });
  // Cleared before the answer, so the signed-out page shows at once even while the request runs.
  user_.reset();
  redraw();
}

void Index::redraw() {
  const bool signedIn = vm_->isLoggedIn && user_.has_value();
  // The details are rewritten only while signed in; on the signed-out page the label keeps its old
  // text but is not shown.
  if (signedIn)
    details_->setText(QStringList{
      QStringLiteral("Tên: ") + valueText(*user_, "name"),
      QStringLiteral("Username: ") + valueText(*user_, "username"),
      QStringLiteral("Email: ") + valueText(*user_, "email"),
      QStringLiteral("Language: ") + valueText(*user_, "locale"),
      QStringLiteral("Số dư: ") + valueText(*user_, "balance"),
  }.join(QLatin1Char('\n')));
  pages_->setCurrentIndex(signedIn ? 1 : 0);
  // The details change size with the profile: lay the page out now, not on the next pass.
  if (QLayout* layout = pages_->currentWidget()->layout()) layout->activate();
}

}  // namespace users
