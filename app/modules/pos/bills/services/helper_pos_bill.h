#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The text extractors of the PDF invoice reading: values picked out of a page text by the
// words printed before them. Keywords go into the patterns as written (they are ours, not
// the user's) and match in any letter case; `\s` covers every Unicode blank, so the
// non-breaking spaces of PDF text count as blanks.
class HelperPosBill {
 public:
  // Every "\n" replaced by a blank, then trimmed.
  static QString normalize(const QString& text);
  // The value after the first keyword of the list (in list order) found anywhere: digits,
  // ASCII letters, blanks and points after an optional ":" or "-", blanks removed.
  static std::optional<QString> extractByKeyword(const QString& text, const QStringList& keywords);
  // The text between the first of the start keys (and an optional ":" or "-") and the
  // next of the end keys, trimmed; none without an end key after it.
  static std::optional<QString> extractBetween(const QString& text, const QStringList& startKeys,
                                               const QStringList& endKeys);
};
