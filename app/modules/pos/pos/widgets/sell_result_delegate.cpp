#include "modules/pos/pos/widgets/sell_result_delegate.h"

#include <QPainter>
#include <cmath>

#include "config/settings_cache.h"
#include "modules/pos/pos/viewmodels/sell_search_model.h"

namespace {
const QColor kRed(0xE5, 0x39, 0x35);
const QColor kGrey(0x80, 0x80, 0x80);
// Blue at 10 % opacity over white, as a selected card.
const QColor kHighlight(33, 150, 243, 26);
constexpr int kOuterMargin = 4;   // between the list's edge and the row
constexpr int kInnerMargin = 6;   // between the row's edge and its text
constexpr int kLineSpacing = 2;
}  // namespace

SellResultDelegate::SellResultDelegate(QObject* parent)
    : QStyledItemDelegate(parent), detailPixels_(int(std::round(12 * getFontSizeScale()))) {}

QFont SellResultDelegate::nameFont(const QFont& base) const {
  QFont font = base;
  font.setWeight(QFont::Medium);
  return font;
}

QFont SellResultDelegate::detailFont(const QFont& base) const {
  QFont font = base;
  font.setPixelSize(qMax(1, detailPixels_));
  return font;
}

QSize SellResultDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
  const int height = QFontMetrics(nameFont(option.font)).height() + kLineSpacing +
                     QFontMetrics(detailFont(option.font)).height() + 2 * kInnerMargin;
  // No width of its own: the list gives each row its whole width. A row that asked for
  // the width it was last painted at would ask for the width from before the vertical
  // scroll bar came, and the list would then scroll sideways by the bar's width.
  return QSize(0, height);
}

void SellResultDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const bool out = index.data(SellSearchModel::OutOfStockRole).toBool();
  const QRect row = option.rect.adjusted(kOuterMargin, 0, -kOuterMargin, 0);
  const QRect text = row.adjusted(kInnerMargin, kInnerMargin, -kInnerMargin, -kInnerMargin);
  painter->save();
  if (option.state & QStyle::State_Selected) painter->fillRect(row, kHighlight);
  if (out) painter->setOpacity(0.5);  // still a row that reacts to a tap

  const QFont name = nameFont(option.font);
  const QFontMetrics nameMetrics(name);
  painter->setFont(name);
  painter->setPen(out ? kRed : QColor(Qt::black));
  painter->drawText(QRect(text.left(), text.top(), text.width(), nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                    nameMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, text.width()));

  const QFont detail = detailFont(option.font);
  const QFontMetrics detailMetrics(detail);
  painter->setFont(detail);
  painter->setPen(out ? kRed : kGrey);
  painter->drawText(QRect(text.left(), text.top() + nameMetrics.height() + kLineSpacing, text.width(), detailMetrics.height()),
                    Qt::AlignLeft | Qt::AlignVCenter,
                    detailMetrics.elidedText(index.data(SellSearchModel::DetailRole).toString(), Qt::ElideRight, text.width()));
  painter->restore();
}
