#include "modules/pos/widgets/text_arrival.h"

void TextArrival::forget() {
  restart();
  followed_ = false;
}

void TextArrival::key(const KeyMoment& moment, bool repeat) {
  if (repeat) {
    edit();
    return;
  }
  if (!continuesRun(moment)) endRun();
  ++runKeys_;
  last_ = moment;
}

void TextArrival::edit() {
  endRun();
  persons_ = true;
}

void TextArrival::endRun() {
  if (runKeys_ == 0) return;
  if (runKeys_ < ScannerPace::kMinKeys) runsBeforeAreScanners_ = false;
  // A key on its own with a run before it: slow before, and slow after it since a run
  // or a change ends it.
  if (runKeys_ == 1 && runsBefore_ > 0) persons_ = true;
  ++runsBefore_;
  runKeys_ = 0;
}

bool TextArrival::isScanners() const {
  return followed_ && !persons_ && runsBeforeAreScanners_ && runKeys_ >= ScannerPace::kMinKeys;
}

QString TextArrival::codeEndedBy(const QString& text, const KeyMoment& end) const {
  if (!followed_ || runKeys_ < ScannerPace::kMinKeys || !end.isScannerPaceAfter(last_) || text.size() < runKeys_)
    return QString();
  QString code;
  if (isScanners()) code = text;
  else if (persons_) code = text.right(runKeys_);
  return code.trimmed().isEmpty() ? QString() : code;
}
