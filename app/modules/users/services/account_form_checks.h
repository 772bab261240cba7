#pragma once

#include <QString>

// The checks of the login and registration forms. Each gives the message shown under
// the field (translated), or an empty text when the value passes.
namespace users {

// Login: the user name must not be empty.
QString loginUsernameError(const QString& value);
// Login: at least 6 characters counted as typed (blanks included).
QString loginPasswordError(const QString& value);

enum class RegisterField { FullName, Username, Password, Email, Captcha };
// Registration: lengths on the trimmed text (full name and user name 5, password 6,
// e-mail 5 and the address pattern, captcha 2).
QString registerFieldError(RegisterField field, const QString& value);

}  // namespace users
