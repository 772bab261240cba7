#pragma once

// The reading of a stored token record that every login keeps the same way:
// {"access_token", "refresh_token", "expires_at"} with "expires_at" in whole seconds
// since the epoch. Screens and clients ask the view whether a token is still usable.
//
// Expiry figures come from servers and from the secure store, so they are read and added
// with a range check: a value past 64 bits, or a moment that 64 bits cannot hold, counts
// as no expiry given, exactly as an absent one does.

#include <QVariant>
#include <QVariantMap>
#include <optional>

#include "config/clock.h"
#include "config/json.h"

namespace TokenView {

// A member holding whole seconds: a number (a real cut to its whole part) or a text
// holding a whole number. Absent, null, anything else and a number past 64 bits give
// nothing.
std::optional<qint64> wholeSeconds(const Json& object, const char* key);

// `from + seconds`, or nothing when the sum is past what 64 bits hold.
std::optional<qint64> secondsAfter(qint64 from, qint64 seconds);

// The "expires_at" of a record made now from a token answer: the moment of receipt
// (whole seconds) plus its "expires_in" (a number or a text holding one), or plus 3600
// when the answer gives none or one out of range.
qint64 expiresAtFromAnswer(const Json& answer, qint64 receivedAtSecs);

// A record's "expires_at" read as a whole number: a number (a real one cut to its whole
// part) or a text holding one; anything else, and a number past 64 bits, gives null.
QVariant expiresAt(const Json& record);

// {"access_token", "refresh_token", "expires_at", "expiresIn", "isExpired"}: expiresIn is
// expires_at minus now in seconds (null without expires_at, or when the difference is
// past 64 bits); isExpired is true when expiresIn is null or below 1. "Now" is the
// replaceable `Clock` unless given.
QVariantMap of(const Json& record, qint64 nowSecs);
inline QVariantMap of(const Json& record) { return of(record, Clock::nowSecs()); }

}  // namespace TokenView
