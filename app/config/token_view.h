#pragma once

// The reading of a stored token record that every login keeps the same way:
// {"access_token", "refresh_token", "expires_at"} with "expires_at" in whole seconds
// since the epoch. Screens and clients ask the view whether a token is still usable.

#include <QVariant>
#include <QVariantMap>

#include "config/clock.h"
#include "config/json.h"

namespace TokenView {

// The "expires_at" of a record made now from a token answer: the moment of receipt
// (whole seconds) plus its "expires_in" (a number or a text holding one), or plus 3600
// when the answer gives none.
qint64 expiresAtFromAnswer(const Json& answer, qint64 receivedAtSecs);

// A record's "expires_at" read as a whole number: a number (a real one cut to its whole
// part) or a text holding one; anything else gives null.
QVariant expiresAt(const Json& record);

// {"access_token", "refresh_token", "expires_at", "expiresIn", "isExpired"}: expiresIn is
// expires_at minus now in seconds (null without expires_at); isExpired is true when
// expiresIn is null or below 1. "Now" is the replaceable `Clock` unless given.
QVariantMap of(const Json& record, qint64 nowSecs);
inline QVariantMap of(const Json& record) { return of(record, Clock::nowSecs()); }

}  // namespace TokenView
