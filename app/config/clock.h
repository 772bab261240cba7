#pragma once

#include <QtGlobal>
#include <functional>

// The wall clock of records that hold a moment (token expiries). Tests replace it so a
// boundary such as "exactly 0 seconds left" is exact instead of racing the real clock.
namespace Clock {

// Milliseconds since the Unix epoch.
qint64 nowMs();
// Whole seconds since the Unix epoch (the milliseconds divided by 1000, remainder dropped).
inline qint64 nowSecs() { return nowMs() / 1000; }

// Replaces the clock; an empty function restores the system clock.
void setSource(std::function<qint64()> msSinceEpoch);

}  // namespace Clock
