/*
 * Keeps an optional replacement clock in a function-local std::function; nowMs calls it when set,
 * otherwise reads the system clock.
 */
#include "config/clock.h"

#include <QDateTime>

namespace {
std::function<qint64()>& source() {
  static std::function<qint64()> fn;
  return fn;
}
}  // namespace

namespace Clock {

qint64 nowMs() { return source() ? source()() : QDateTime::currentMSecsSinceEpoch(); }

void setSource(std::function<qint64()> msSinceEpoch) { source() = std::move(msSinceEpoch); }

}  // namespace Clock
