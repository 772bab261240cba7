/*
 * Gives the translated required message for an empty value, else empty text.
 */
#include "ui/form_validators.h"

#include "config/translations.h"

QString requiredValidator(const QString& value) {
  return value.isEmpty() ? translate(QStringLiteral("required")) : QString();
}
