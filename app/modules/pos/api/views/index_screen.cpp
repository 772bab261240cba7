/*
 * Builds the account screen as a stack of two pages, logged out at index 0 and logged in at index
 * 1, and shows the one matching the auth view model's isLoggedIn each time that model signals
 * changed. Each action button reports its NotifyBack in a snack bar. The login status is checked
 * again after logout, after the login route returns a NotifyBack, and once after construction
 * through a zero-delay timer.
 */
#include "modules/pos/api/views/index_screen.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "config/install_settings.h"
#include "config/translations.h"
#include "modules/pos/api/viewmodels/api_get_list_view_model.h"
#include "modules/pos/api/viewmodels/auth_pos_invoice_view_model.h"
#include "modules/pos/pos/viewmodels/tool_window_view_model.h"
#include "ui/app_bar.h"
#include "ui/navigator.h"
#include "ui/route.h"
#include "ui/ui_helpers.h"

namespace api {

namespace {

// The portal page shown under a button: text only, it opens nothing. A missing
// installation value shows what is missing instead.
QString portalCaption(const QString& pathTail, bool needsAccount) {
  // Example: portal "P/" with account "A" gives "P/invoice-in-out/invoice-in" for the lookup and
  // "P/invoice-management/A/invoice-draft-update" for the draft.
  const auto portal = InstallSettings::value(InstallSettings::kEinvoicePortalUrl);
  if (!portal) return InstallSettings::missingMessage(InstallSettings::kEinvoicePortalUrl);
  QString base = *portal;
  while (base.endsWith(QLatin1Char('/'))) base.chop(1);
  if (!needsAccount) return base + pathTail;
  const auto account = InstallSettings::value(InstallSettings::kEinvoicePortalAccount);
  // With the portal set but the account missing, the caption names the account as missing.
  if (!account) return InstallSettings::missingMessage(InstallSettings::kEinvoicePortalAccount);
  return base + QStringLiteral("/invoice-management/") + *account + pathTail;
}

// A wide button with its label and, when given, a small dark-red caption under it.
QPushButton* actionButton(const QString& objectName, const QString& label, const QString& caption, QWidget* parent) {
  // The button has no text of its own; its label and caption are child labels in a layout, so the
  // caption can wrap under the label.
  auto* button = new QPushButton(parent);
  button->setObjectName(objectName);
  button->setMinimumWidth(360);
  auto* lines = new QVBoxLayout(button);
  lines->setContentsMargins(16, 8, 16, 8);
  lines->setSpacing(2);
  auto* text = new QLabel(label, button);
  text->setAlignment(Qt::AlignCenter);
  // Both labels let clicks through to the button underneath.
  text->setAttribute(Qt::WA_TransparentForMouseEvents);
  lines->addWidget(text);
  if (!caption.isEmpty()) {
    auto* small = new QLabel(caption, button);
    small->setObjectName(objectName + QStringLiteral("Caption"));
    small->setAlignment(Qt::AlignCenter);
    small->setWordWrap(true);
    small->setStyleSheet(QStringLiteral("color: #8b0000; font-size: 11px;"));
    small->setAttribute(Qt::WA_TransparentForMouseEvents);
    lines->addWidget(small);
  }
  // The button's own size hint knows nothing of the child labels, so its height is taken from
  // their layout.
  button->setMinimumHeight(lines->sizeHint().height());
  return button;
}

QLabel* statusLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setAlignment(Qt::AlignCenter);
  label->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold;"));
  return label;
}

}  // namespace

IndexScreen::IndexScreen(RouteContext& ctx, QWidget* parent)
    : QWidget(parent), auth_(ctx.read<AuthPosInvoiceViewModel>()) {
  setObjectName(QStringLiteral("apiIndexScreen"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(new AppBar(translate(QStringLiteral("user_invoice_manager")), this));
  pages_ = new QStackedWidget(this);
  layout->addWidget(pages_, 1);

  // The logged-out page is added first so it is index 0; redraw and showsLoggedIn rely on that
  // order.
  auto* out = new QWidget(pages_);
  auto* outColumn = new QVBoxLayout(out);
  outColumn->addStretch(1);
  outColumn->addWidget(statusLabel(QStringLiteral("❌ Chưa đăng nhập"), out));
  login_ = new QPushButton(QStringLiteral("Đăng nhập"), out);
  login_->setObjectName(QStringLiteral("openLoginButton"));
  outColumn->addWidget(login_, 0, Qt::AlignHCenter);
  outColumn->addStretch(1);
  pages_->addWidget(out);

  auto* in = new QWidget(pages_);
  auto* inColumn = new QVBoxLayout(in);
  inColumn->setSpacing(12);
  inColumn->addStretch(1);
  inColumn->addWidget(statusLabel(QStringLiteral("✅ Đã đăng nhập"), in));
  lookup_ = actionButton(QStringLiteral("lookupButton"), QStringLiteral("1. Lấy số hóa đơn phát hành"),
                         portalCaption(QStringLiteral("/invoice-in-out/invoice-in"), false), in);
  draft_ = actionButton(QStringLiteral("draftButton"), QStringLiteral("2. Thử Gửi hóa đơn nháp"),
                        portalCaption(QStringLiteral("/invoice-draft-update"), true), in);
  token_ = actionButton(QStringLiteral("usbTokenButton"), QStringLiteral("3. Kiểm tra USB Token"), {}, in);
  logout_ = actionButton(QStringLiteral("logoutButton"), translate(QStringLiteral("logout")), {}, in);
  for (QPushButton* button : {lookup_, draft_, token_, logout_}) inColumn->addWidget(button, 0, Qt::AlignHCenter);
  inColumn->addStretch(1);
  pages_->addWidget(in);

  connect(login_, &QPushButton::clicked, this, &IndexScreen::openLogin);
  connect(lookup_, &QPushButton::clicked, this, [this] {
    ApiGetListViewModel::layThongTinHoaDonPhatHanh().then(this, [this](const NotifyBack& r) {
      UIHelpers::showSnackBar(this, r);
    });
  });
  connect(draft_, &QPushButton::clicked, this, [this] {
    ApiGetListViewModel::sentInvoiceDarf().then(this, [this](const NotifyBack& r) { UIHelpers::showSnackBar(this, r); });
  });
  connect(token_, &QPushButton::clicked, this, &IndexScreen::checkToken);
  connect(logout_, &QPushButton::clicked, this, [this] {
    // Logout is synchronous; the recheck emits changed, and redraw then switches to the logged-out
    // page.
    UIHelpers::showSnackBar(this, auth_->logout());
    auth_->checkLoginStatus();
  });
  connect(auth_, &ViewModel::changed, this, &IndexScreen::redraw);
  redraw();
  // The first draw above used the current isLoggedIn; the real check runs once the event loop
  // starts.
  QTimer::singleShot(0, auth_, [this] { auth_->checkLoginStatus(); });
}

bool IndexScreen::showsLoggedIn() const { return pages_->currentIndex() == 1; }

// An expired but stored token still selects the logged-in page.
void IndexScreen::redraw() { pages_->setCurrentIndex(auth_->isLoggedIn ? 1 : 0); }

void IndexScreen::openLogin() {
  Navigator* nav = Navigator::of(this);
  // Without a navigator the button does nothing.
  if (!nav) return;
  nav->pushNamed(QStringLiteral("/pos-api-login")).then(this, [this](const QVariant& result) {
    // A result holding no NotifyBack, as when the form closes without logging in, shows nothing
    // and skips the recheck.
    const auto back = notifyBackOf(result);
    if (!back) return;
    UIHelpers::showSnackBar(this, *back);
    auth_->checkLoginStatus();
  });
}

void IndexScreen::checkToken() {
  // A launcher per check: it kills its helper if the screen goes first.
  auto* launcher = new ToolWindowViewModel(this);
  // HelperCopyError is thrown by UsbTokenSign itself, before any result exists, so the catch must
  // delete the launcher that will never report back.
  try {
    launcher->UsbTokenSign().then(this, [this, launcher](const NotifyBack& r) {
      // The launcher is deleted once its single result has been shown.
      launcher->deleteLater();
      UIHelpers::showSnackBar(this, r.status, r.message, r.catchError);
    });
  } catch (const HelperCopyError& e) {
    launcher->deleteLater();
    UIHelpers::showSnackBar(this, false, QStringLiteral("usb_token_start_failed"), e.text());
  }
}

}  // namespace api
