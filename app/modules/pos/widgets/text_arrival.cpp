/*
 * Folds each key into the stretch's text and run count, and reports that text as a scan once a run
 * has grown long enough.
 */
#include "modules/pos/widgets/text_arrival.h"

void TextArrival::key(const KeyMoment& moment, const QString& typed, bool repeat) {
  if (endsStretch(moment, typed, repeat)) restart();
  else if (!continuesRun(moment)) runKeys_ = 0;
  // A repeat or an empty key has already restarted the stretch above and adds nothing to it.
  if (repeat || typed.isEmpty()) return;
  text_ += typed;
  ++runKeys_;
  // Only a restart clears this, so slower keys later in the stretch keep it a scan.
  if (runKeys_ >= ScannerPace::kMinKeys) isScan_ = true;
  last_ = moment;
}

QString TextArrival::scan() const { return isScan_ && !text_.trimmed().isEmpty() ? text_ : QString(); }
