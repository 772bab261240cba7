/*
 * Builds the external links of the account screens from the installation's server settings. Each
 * base address loses its trailing slashes before a path is appended. A link button captures its
 * address when it is made, and a click goes through openInBrowser. openInBrowser hands only
 * absolute http or https addresses with a host to the desktop browser.
 */
#include "modules/users/widgets/account_links.h"

#include <QDebug>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QPushButton>
#include <QUrl>

#include "config/install_settings.h"
#include "config/translations.h"

namespace users {

namespace {
// With no setting the base is empty and the built address has no host, so openInBrowser refuses it
// and logs a warning.
QString baseOf(const char* key) {
  QString base = InstallSettings::valueOr(key, {});
  while (base.endsWith(QLatin1Char('/'))) base.chop(1);
  return base;
}
}  // namespace

QString termsOfUseUrl() {
  return baseOf(InstallSettings::kCommunityServerUrl) + QLatin1Char('/') + translate(QStringLiteral("post_prefix")) +
         QStringLiteral("/privacy-policy-korbi-community/2601");
}

QString forgetPasswordUrl() { return baseOf(InstallSettings::kAccountServerUrl) + QStringLiteral("/forgot-password"); }

bool openInBrowser(const QString& address) {
  const QUrl url(address, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  // Strict parsing, a host and a web scheme are all required; anything else, or a refusal by the
  // desktop, is logged and returns false.
  const bool web = url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
  if (web && QDesktopServices::openUrl(url)) return true;
  qWarning().noquote() << QStringLiteral("Không mở được ") + address;
  return false;
}

QWidget* makeLink(const QString& key, const QString& address, QWidget* parent) {
  auto* link = new QPushButton(translate(key), parent);
  link->setObjectName(key + QStringLiteral("Link"));
  link->setFlat(true);
  link->setCursor(Qt::PointingHandCursor);
  link->setStyleSheet(QStringLiteral("QPushButton { color: #1565c0; text-decoration: underline; border: none; padding: 2px 6px; }"));
  QObject::connect(link, &QPushButton::clicked, link, [address] { openInBrowser(address); });
  return link;
}

QWidget* makeAccountLinks(QWidget* parent) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addStretch(1);
  layout->addWidget(makeLink(QStringLiteral("terms_of_user"), termsOfUseUrl(), row));
  layout->addWidget(makeLink(QStringLiteral("forget_password"), forgetPasswordUrl(), row));
  layout->addStretch(1);
  return row;
}

}  // namespace users
