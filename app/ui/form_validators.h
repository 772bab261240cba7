#pragma once

#include <QString>

// Checks of form fields: each gives the message the field shows under itself, or an
// empty text when the value passes.

// A field that must not be empty: a missing or empty value gives the translation of
// "required"; any other value passes, blanks too (the value is not trimmed).
QString requiredValidator(const QString& value);
