#pragma once

#include <QString>

#include "modules/pos/widgets/key_timing.h"

// How the text of a field came, key by key, and so which of it a barcode scanner typed:
// the one rule of what is a scanned code, for the code field's own text and for the keys
// the scanner reader holds back from another control.
//
// The keys fall into runs: each key of a run came at a scanner's pace after the one
// before (ScannerPace::kGapMs, by the keys' own times; a gap below zero is a pause).
// - A scanner types a code as one run of at least ScannerPace::kMinKeys keys; a wireless
//   one may pause inside it, so its text is runs of that length, one after the other.
//   The text is a scanner's only when it came so from the empty field on.
// - A person's keys are slow, but for a pair now and then (fingers rolling over two keys)
//   that comes as fast. A key typed on its own, slow before and after, is a person's; so
//   is a held key's repeat, and every change that is not one key's character at the end
//   (a deletion, an input method's word, a paste). Text with any of these is a person's
//   text: a scanner's run behind it is a scan of its own.
// - A start of one or a few fast keys and nothing more is neither: a person's first
//   letters or a scanner's head before its pause. No part of such a text is taken for a
//   code, which might be a cut of one.
class TextArrival {
 public:
  // The field is empty, or a key replaced its whole text: what comes now is followed
  // from its start.
  void restart() { *this = TextArrival(); }
  // The text was written from code (a serial read from a phone, a scan shown): nothing
  // of it was seen arriving, so no part of it is a scan until the field is empty again.
  void forget();
  // A key added one character at the end of the text; `repeat` when it is a held key's.
  void key(const KeyMoment& moment, bool repeat = false);
  // Any other change of the text.
  void edit();

  // All of the text came as a scanner types it.
  bool isScanners() const;
  // The code that an Enter or Tab at `end` closes in `text` (the text the keys made), or
  // an empty text when the key is a person's: it comes at a scanner's pace behind a run
  // of a scan's length, and that run is either the whole text's last, the text a
  // scanner's, or the end of a person's text.
  QString codeEndedBy(const QString& text, const KeyMoment& end) const;
  // `moment` carries the run of the last key on.
  bool continuesRun(const KeyMoment& moment) const { return runKeys_ > 0 && moment.isScannerPaceAfter(last_); }

 private:
  void endRun();

  bool followed_ = true;
  bool persons_ = false;
  bool runsBeforeAreScanners_ = true;
  int runsBefore_ = 0;
  int runKeys_ = 0;
  KeyMoment last_;
};
