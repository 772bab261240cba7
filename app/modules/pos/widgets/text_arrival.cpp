#include "modules/pos/widgets/text_arrival.h"

void TextArrival::key(const KeyMoment& moment, bool repeat) {
  if (repeat) {
    restart();
    return;
  }
  if (!continuesStretch(moment)) restart();
  else if (!continuesRun(moment)) runKeys_ = 0;
  ++stretchKeys_;
  ++runKeys_;
  if (runKeys_ >= ScannerPace::kMinKeys) holdsScan_ = true;
  last_ = moment;
}

QString TextArrival::scanIn(const QString& text) const {
  if (!holdsScan_ || text.size() < stretchKeys_) return QString();
  const QString code = text.right(stretchKeys_);
  return code.trimmed().isEmpty() ? QString() : code;
}

QString TextArrival::codeEndedBy(const QString& text, const KeyMoment& end) const {
  return end.isScannerPaceAfter(last_) ? scanIn(text) : QString();
}
