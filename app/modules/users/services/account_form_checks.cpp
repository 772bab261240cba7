/*
 * Checks the login and registration form values and turns each failure into a translated message.
 * Login checks count the value as typed; registration checks trim it first, then apply per-field
 * minimums and an e-mail pattern.
 */
#include "modules/users/services/account_form_checks.h"

#include <QRegularExpression>

#include "config/translations.h"

namespace users {

namespace {
QString tr(const char* key) { return Translations::instance().text(QString::fromLatin1(key)); }
// Example: labelled("password", "required") is the translation of "password", a blank, then the
// translation of "required".
QString labelled(const char* label, const char* key) { return tr(label) + QLatin1Char(' ') + tr(key); }
}  // namespace

QString loginUsernameError(const QString& value) {
  return value.isEmpty() ? labelled("username", "required") : QString();
}

QString loginPasswordError(const QString& value) {
  if (value.isEmpty()) return labelled("password", "required");
  if (value.size() < 6) return labelled("password", "min_length");
  return {};
}

QString registerFieldError(RegisterField field, const QString& value) {
  // The empty test uses the untrimmed value, so blanks only pass it and then fail the length check
  // as "min_chars".
  if (value.isEmpty()) return tr("required");
  const QString text = value.trimmed();
  // 5 holds for full name, user name and e-mail; password raises it to 6 and captcha lowers it to
  // 2.
  int least = 5;
  if (field == RegisterField::Password) least = 6;
  if (field == RegisterField::Captcha) least = 2;
  if (text.size() < least) return tr("min_chars");
  if (field == RegisterField::Email) {
    // \w stays ASCII (no UseUnicodePropertiesOption): letters, digits and "_".
    static const QRegularExpression pattern(QStringLiteral(R"(^[\w.-]+@([\w-]+\.)+[\w-]{2,4}$)"));
    if (!pattern.match(text).hasMatch()) return tr("email_error");
  }
  return {};
}

}  // namespace users
