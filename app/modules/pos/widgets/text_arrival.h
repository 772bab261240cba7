#pragma once

#include <QString>

#include "modules/pos/widgets/key_timing.h"

// How the keys of a text came, and so which of them a barcode scanner typed: the one rule
// of what is a scanned code, for the code field's own text and for the keys the scanner
// reader withholds from another control. Every other place points here.
//
// - A run is keys each at a scanner's pace after the one before (under
//   ScannerPace::kGapMs, by the keys' own times, see KeyMoment). A scanner types a code
//   as a run of at least ScannerPace::kMinKeys keys; a person's fingers roll two keys now
//   and then, never four.
// - A stretch is the keys since the last pause longer than ScannerPace::kMaxPauseMs (a
//   gap below zero counts as longer). A wireless scanner stops inside a code for tens of
//   milliseconds; a person's hand needs longer than that pause to go from the keyboard to
//   the scanner and aim it.
// - A stretch is a scan when a run of a scan's length is among its keys, and the scan is
//   all of the stretch: the scanner's own pauses, a key on its own between them and a
//   short head before the first are the code's. What came before the stretch is the
//   person's, and the scan replaces it.
// - A held key's repeat, and any change that is not one key's text at the end (a
//   deletion, an input method's word, a paste, text written from code), is a person's and
//   ends the stretch: no scan reaches back across it.
// - An Enter or Tab that comes within the scanner's longest pause after the last key of a
//   scan is the scan's end key (a scanner may pause before its suffix too). After a
//   stretch that is no scan it is the person's.
// - Whatever ends a stretch that is a scan (its end key, its pause, the next key after
//   the pause, a repeat, any other change, a click) ends the scan: it is taken before that
//   key or change goes in, which then starts new text. A scan is never dropped.
class TextArrival {
 public:
  // Nothing typed so far is part of a scan that follows.
  void restart() { *this = TextArrival(); }
  // A key typed `typed` at the end of the text (usually one character, all of it counts);
  // `repeat` when it is a held key's repeat.
  void key(const KeyMoment& moment, const QString& typed, bool repeat = false);

  // The key `typed` at `moment` ends the stretch before it: it is a repeat, types nothing
  // at the end of the text, or comes after a longer pause than a scanner's.
  bool endsStretch(const KeyMoment& moment, const QString& typed, bool repeat = false) const {
    return repeat || typed.isEmpty() || !continuesStretch(moment);
  }

  bool isScan() const { return isScan_; }
  // The scanned code: the stretch's text when it is a scan, else an empty text.
  QString scan() const;
  // The code that an Enter or Tab at `end` ends: the scan, when the key comes within the
  // scanner's longest pause after its last key; else an empty text (the key is a person's).
  QString codeEndedBy(const KeyMoment& end) const { return continuesStretch(end) ? scan() : QString(); }

  // `moment` carries the run of the last key on.
  bool continuesRun(const KeyMoment& moment) const { return !text_.isEmpty() && moment.isScannerPaceAfter(last_); }
  // `moment` belongs to the stretch of the last key.
  bool continuesStretch(const KeyMoment& moment) const {
    return !text_.isEmpty() && moment.isWithinScanPauseAfter(last_);
  }

 private:
  QString text_;     // what the stretch's keys typed
  int runKeys_ = 0;  // the keys of the run the last one is in
  bool isScan_ = false;
  KeyMoment last_;
};
