#pragma once

#include <QDateTime>
#include <QString>

// How long ago a moment was, as the comments show it: "5 phút trước". Whole units cut
// towards zero; under a minute (and any moment in the future) reads "just_now"; weeks
// below 30 days, months (30 days) below 365 days, then years (365 days); the singular
// key for 1.
QString timeAgo(const QDateTime& time, const QDateTime& now);
// The same against the application clock (Clock::nowMs), which tests replace.
QString timeAgo(const QDateTime& time);
