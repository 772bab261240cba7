#pragma once

#include <QString>
#include <QWidget>

// The two underlined links of the account and connect screens, opened in the external
// browser: "terms_of_user" (the community's privacy-policy page) and "forget_password"
// (the account server's "/forgot-password").
namespace users {

QString termsOfUseUrl();
QString forgetPasswordUrl();

// Opens the address in the browser; when that fails the reason is logged and nothing is
// shown. Returns whether the browser took it.
bool openInBrowser(const QString& address);

// A flat, underlined link button with the translated `key` that opens `address`.
QWidget* makeLink(const QString& key, const QString& address, QWidget* parent);
// Both links side by side.
QWidget* makeAccountLinks(QWidget* parent);

}  // namespace users
