#pragma once

#include <QString>

#include "modules/pos/widgets/key_timing.h"

// How the keys of a text came, and so which of them a barcode scanner typed: the one rule
// of what is a scanned code, for the code field's own text and for the keys the scanner
// reader holds back from another control.
//
// - A scanner types a code as a run of at least ScannerPace::kMinKeys keys, each at a
//   scanner's pace (ScannerPace::kGapMs) after the one before, by the keys' own times. A
//   wireless one may stop inside the code, for at most ScannerPace::kMaxPauseMs: a key on
//   its own or a short run between such stops is still the code's.
// - A person's keys are slow, but for a pair now and then (fingers rolling over two keys)
//   that comes as fast; a person never types a run of a scan's length, and never starts
//   a scan within ScannerPace::kMaxPauseMs of a key typed.
// So the keys since the last pause longer than a scanner's make one stretch; the stretch
// is a scan when a run of a scan's length is among its keys, and the scan is all of the
// stretch, never only its last run. What came before the stretch is the person's. A held
// key's repeat, and any change that is not one key's character at the end (a deletion,
// an input method's word, a paste, text written from code), is a person's and ends the
// stretch: no scan reaches back across it.
class TextArrival {
 public:
  // What came until now is no part of a scan that follows: the field was emptied, a key
  // replaced its whole text, or the text changed otherwise than by a key at its end.
  void restart() { *this = TextArrival(); }
  // A key added one character at the end of the text; `repeat` when it is a held key's.
  void key(const KeyMoment& moment, bool repeat = false);

  // A run of a scan's length is among the keys since the last pause longer than a
  // scanner's: those keys are a scan.
  bool holdsScan() const { return holdsScan_; }
  // The scanned code in `text` (the text the keys made): its characters since that pause,
  // or an empty text when there is no scan in it.
  QString scanIn(const QString& text) const;
  // The code that an Enter or Tab at `end` closes in `text`: the scan, when the key comes
  // at a scanner's pace after its last key; else an empty text (the key is a person's).
  QString codeEndedBy(const QString& text, const KeyMoment& end) const;

  // `moment` carries the run of the last key on.
  bool continuesRun(const KeyMoment& moment) const { return stretchKeys_ > 0 && moment.isScannerPaceAfter(last_); }
  // `moment` is no longer after the last key than a scanner pauses.
  bool continuesStretch(const KeyMoment& moment) const {
    return stretchKeys_ > 0 && moment.isWithinScanPauseAfter(last_);
  }

 private:
  int stretchKeys_ = 0;  // the keys since the last pause longer than a scanner's
  int runKeys_ = 0;      // the keys of the run the last one is in
  bool holdsScan_ = false;
  KeyMoment last_;
};
