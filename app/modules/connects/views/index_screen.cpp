/*
 * Builds the connect page: an app bar and a centred, scrolling form 420 wide, holding the stored
 * shop API domain, user name and password fields, a register button and the account links. The
 * route's AuthServeViewModel is read but not kept. The register button replaces this route with
 * "/register". After the widgets exist, initSettings loads the settings cache and shows the
 * domain, which is empty when the setting is absent.
 */
#include "modules/connects/views/index_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "config/settings_cache.h"
#include "config/translations.h"
#include "modules/connects/viewmodels/auth_serve_view_model.h"
#include "modules/users/views/account_form_parts.h"
#include "modules/users/widgets/account_links.h"
#include "ui/app_bar.h"
#include "ui/navigator.h"
#include "ui/route.h"

namespace connects {

IndexScreen::IndexScreen(RouteContext& ctx, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("connectScreen"));
  // The result is discarded; the screen keeps no reference to the view model.
  ctx.read<AuthServeViewModel>();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(new AppBar(translate(QStringLiteral("user_invoice_manager")), this));

  QVBoxLayout* column = nullptr;
  QWidget* holder = nullptr;
  QScrollArea* scroll = users::makeCentredForm(420, 24, this, &column, &holder);

  domainLabel_ = new QLabel(holder);
  domainLabel_->setObjectName(QStringLiteral("domainLabel"));
  domainLabel_->setAlignment(Qt::AlignCenter);
  // Plain text, so a stored domain containing markup is shown as written.
  domainLabel_->setTextFormat(Qt::PlainText);
  column->addWidget(domainLabel_);
  column->addSpacing(8);
  username_ = users::addFormField(column, QStringLiteral("username"), nullptr, holder);
  password_ = users::addFormField(column, QStringLiteral("password"), nullptr, holder);
  password_->setEchoMode(QLineEdit::Password);
  registerButton_ = new QPushButton(translate(QStringLiteral("register_button")), holder);
  registerButton_->setObjectName(QStringLiteral("registerButton"));
  column->addWidget(registerButton_);
  column->addSpacing(8);
  column->addWidget(users::makeAccountLinks(holder));
  column->addStretch(1);
  layout->addWidget(scroll, 1);

  connect(registerButton_, &QPushButton::clicked, this, [this] {
    // The screen is replaced rather than pushed onto the stack, so going back from registration
    // does not return to it; with no navigator above the screen, the click does nothing.
    if (Navigator* nav = Navigator::of(this)) nav->pushReplacementNamed(QStringLiteral("/register"));
  });
  initSettings();
}

void IndexScreen::initSettings() {
  // The cache is loaded before the synchronous read, so the read sees stored values.
  loadSettingsCache();
  domain_ = getSettingSync(QStringLiteral("shop_api_domain"));
  // An absent setting leaves the label empty, and domain() gives nullopt.
  domainLabel_->setText(domain_.value_or(QString()));
}

}  // namespace connects
