/*
 * Turns the gap between two moments into a translated count and unit key, made plural with an
 * added "s".
 */
#include "config/time_ago.h"

#include "config/clock.h"
#include "config/translations.h"

QString timeAgo(const QDateTime& time, const QDateTime& now) {
  // secsTo is negative for a moment after `now`, so such a moment falls under the first case.
  const qint64 seconds = time.secsTo(now);
  if (seconds < 60) return translate(QStringLiteral("just_now"));
  const qint64 minutes = seconds / 60;
  const qint64 hours = minutes / 60;
  const qint64 days = hours / 24;
  qint64 count;
  const char* unit;
  if (minutes < 60) {
    count = minutes;
    unit = "minute";
  } else if (hours < 24) {
    count = hours;
    unit = "hour";
  } else if (days < 7) {
    count = days;
    unit = "day";
  } else if (days < 30) {
    // Units cut toward zero: 29 days give 4 weeks, and 364 days give 12 months.
    count = days / 7;
    unit = "week";
  } else if (days < 365) {
    count = days / 30;
    unit = "month";
  } else {
    count = days / 365;
    unit = "year";
  }
  QString key = QString::fromLatin1(unit);
  if (count != 1) key += QLatin1Char('s');
  return QString::number(count) + QLatin1Char(' ') + translate(key) + QLatin1Char(' ') + translate(QStringLiteral("ago"));
}

// Builds `now` from the replaceable clock's milliseconds.
QString timeAgo(const QDateTime& time) { return timeAgo(time, QDateTime::fromMSecsSinceEpoch(Clock::nowMs())); }
