#include "modules/pos/widgets/elided_label.h"

ElidedLabel::ElidedLabel(QString text, QWidget* parent) : QLabel(parent), full_(std::move(text)) {
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  setToolTip(full_);
  QLabel::setText(full_);
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  QLabel::setText(fontMetrics().elidedText(full_, Qt::ElideRight, width()));
}
