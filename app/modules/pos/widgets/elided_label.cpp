/*
 * Paints its plain text cut with "…" to the width it has at paint time, and keeps the cut string
 * until that width or the font changes.
 */
#include "modules/pos/widgets/elided_label.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>

ElidedLabel::ElidedLabel(QString text, QWidget* parent) : QLabel(parent), full_(std::move(text)) {
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  setTextFormat(Qt::PlainText);
  setToolTip(full_);
  // The whole text gives the label its height; its width is ignored by the layout.
  QLabel::setText(full_);
}

QString ElidedLabel::shownText() const {
  const int width = contentsRect().width();
  // `elidedWidth_` starts at -1, and `changeEvent` resets it to -1 on a font change, so the first
  // paint, and the first after a new font, always measures.
  if (width != elidedWidth_) {
    elided_ = fontMetrics().elidedText(full_, Qt::ElideRight, width);
    elidedWidth_ = width;
  }
  return elided_;
}

void ElidedLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  style()->drawItemText(&painter, contentsRect(), QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                        isEnabled(), shownText(), foregroundRole());
}

void ElidedLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange) elidedWidth_ = -1;
}
