/*
 * Builds the About page as a scrolling column: logo, name, version, link tiles and a
 * delete-account button. Every link is derived from the community server address in the install
 * settings. communityBase trims trailing slashes, and postPageUrl joins that base with a
 * translated, percent-encoded prefix and a page path. openLink refuses to open anything while the
 * base is empty, so an unset address shows an error snackbar instead of launching a URL that has
 * no host.
 */
#include "modules/settings/views/about_screen.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

#include "config/app_paths.h"
#include "config/install_settings.h"
#include "config/translations.h"
#include "modules/settings/widgets/form_parts.h"
#include "modules/settings/widgets/setting_tile.h"
#include "ui/app_bar.h"
#include "ui/navigator.h"
#include "ui/route.h"
#include "ui/ui_helpers.h"

namespace settings {

namespace {
QPixmap roundedLogo(int size) {
  const QPixmap source(AppPaths::asset(QStringLiteral("icons/logo.png")));
  QPixmap rounded(size, size);
  rounded.fill(Qt::transparent);
  // With no loadable logo asset, the result is still a transparent square of the requested size,
  // so the label keeps its place in the layout.
  if (source.isNull()) return rounded;
  QPainter painter(&rounded);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  QPainterPath clip;
  clip.addRoundedRect(QRectF(0, 0, size, size), 16, 16);
  painter.setClipPath(clip);
  // KeepAspectRatioByExpanding covers the whole square and may overflow on one side, and the clip
  // cuts that overflow. Example: a 160x100 source becomes 128x80, drawn at 0,0, so its right 48
  // pixels fall outside the clip.
  painter.drawPixmap(0, 0, source.scaled(size, size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
  return rounded;
}

}  // namespace

QString AboutScreen::communityBase() {
  QString base = InstallSettings::valueOr(InstallSettings::kCommunityServerUrl, QString());
  while (base.endsWith(QLatin1Char('/'))) base.chop(1);
  return base;
}

QString AboutScreen::postPageUrl(const QString& page) {
  // The page is appended unencoded and brings its own leading slash. With an empty base the result
  // starts with "/", which openLink never opens.
  return communityBase() + QLatin1Char('/') +
         QString::fromLatin1(QUrl::toPercentEncoding(translate(QStringLiteral("post_prefix")))) + page;
}

AboutScreen::AboutScreen(RouteContext&, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("aboutScreen"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(new AppBar(translate(QStringLiteral("about_app")), this));

  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(16, 24, 16, 16);
  column->setSpacing(8);

  auto* logo = new QLabel(content);
  logo->setObjectName(QStringLiteral("logoLabel"));
  logo->setPixmap(roundedLogo(80));
  column->addWidget(logo, 0, Qt::AlignHCenter);
  auto* name = new QLabel(QStringLiteral("Korbi Community"), content);
  QFont bold = name->font();
  bold.setBold(true);
  bold.setPointSizeF(bold.pointSizeF() * 1.3);
  name->setFont(bold);
  column->addWidget(name, 0, Qt::AlignHCenter);
  column->addWidget(new QLabel(QStringLiteral("Version 1.0.10"), content), 0, Qt::AlignHCenter);
  column->addSpacing(16);

  // Read once for the website tile, which uses it both as its target and as its subtitle. An unset
  // address therefore shows an empty subtitle.
  const QString base = communityBase();
  auto addLink = [&](const QString& key, AppIcon icon, const QString& url, const QString& subtitle) {
    auto* tile = new SettingTile(icon, translate(key), content);
    tile->setObjectName(key + QStringLiteral("Tile"));
    tile->setSubtitle(subtitle);
    // url is captured by value because the click handler outlives this call of addLink.
    connect(tile, &QPushButton::clicked, this, [this, url] { openLink(url); });
    column->addWidget(tile);
  };
  addLink(QStringLiteral("privacy_policy"), AppIcon::Lock, postPageUrl(QStringLiteral("/privacy-policy-korbi-community/2601")),
          QString());
  column->addWidget(makeDivider(content));
  addLink(QStringLiteral("terms_of_use"), AppIcon::List, postPageUrl(QStringLiteral("/terms-of-use-korbi-community/1411")),
          QString());
  column->addWidget(makeDivider(content));
  addLink(QStringLiteral("website"), AppIcon::Send, base, base);
  column->addSpacing(16);

  auto* deleteAccount = new QPushButton(translate(QStringLiteral("delete_account")), content);
  deleteAccount->setObjectName(QStringLiteral("deleteAccountButton"));
  deleteAccount->setFlat(true);
  deleteAccount->setStyleSheet(QStringLiteral("QPushButton { color: #d32f2f; }"));
  connect(deleteAccount, &QPushButton::clicked, this, &AboutScreen::confirmDeleteAccount);
  column->addWidget(deleteAccount, 0, Qt::AlignHCenter);
  column->addStretch(1);
  scroll->setWidget(content);
  layout->addWidget(scroll, 1);
}

void AboutScreen::openLink(const QString& url) {
  // Without the community address there is no page to open.
  const bool opened = !communityBase().isEmpty() && QDesktopServices::openUrl(QUrl(url, QUrl::StrictMode));
  if (!opened) UIHelpers::showSnackBar(this, false, QStringLiteral("could_not_open_link"));
}

void AboutScreen::confirmDeleteAccount() {
  // Both buttons only close: no account or data is changed from here.
  openChoiceDialog(this, QStringLiteral("deleteAccountDialog"), QStringLiteral("delete_account_title"),
                   QStringLiteral("delete_account_confirm_msg"), QStringLiteral("cancel"), QStringLiteral("confirm"),
                   QColor(0xd3, 0x2f, 0x2f));
}

}  // namespace settings
