/*
 * Holds a category's post maps as rows of a flat list model and paints each row itself. The model
 * serves the name as display text, the whole map under PostRole, and the like and VIP counts under
 * their own roles. The delegate reads those roles, draws the counts from the right edge leftward,
 * then elides the name into the space left. setPosts replaces the whole list at once, so views
 * reset instead of tracking single rows.
 */
#include "modules/categories/widgets/post_list.h"

#include <QPainter>

#include "ui/app_icons.h"

namespace categories {

void PostListModel::setPosts(const QList<QVariantMap>& posts) {
  // The reset brackets the swap so attached views drop every cached index before the list changes.
  beginResetModel();
  posts_ = posts;
  endResetModel();
}

// Rows exist only under the invisible root; any valid parent has none, which keeps the model flat.
int PostListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(posts_.size()); }

QVariant PostListModel::data(const QModelIndex& index, int role) const {
  // An invalid index or a row past the end yields an empty QVariant.
  if (!index.isValid() || index.row() >= posts_.size()) return {};
  const QVariantMap& post = posts_[index.row()];
  switch (role) {
    case Qt::DisplayRole: {
      const QVariant name = post.value(QStringLiteral("name"));
      // A missing or null name paints as an empty string rather than a null variant.
      return name.isNull() ? QStringLiteral("") : name.toString();
    }
    case PostRole: return post;
    // Missing counts convert to 0, which the delegate then leaves undrawn.
    case LikesRole: return post.value(QStringLiteral("likes")).toLongLong();
    case VipsRole: return post.value(QStringLiteral("vips")).toLongLong();
    default: return {};
  }
}

void PostRowDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  p->save();
  if (option.state & QStyle::State_MouseOver) p->fillRect(option.rect, QColor(0xf5, 0xf5, 0xf5));
  p->setPen(QColor(0xee, 0xee, 0xee));
  p->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
  QRect rest = option.rect.adjusted(8, 0, -8, 0);
  QFont small = option.font;
  small.setPixelSize(12);
  // Draws one icon and its count against rest's right edge, then moves that edge left past them.
  // Example: rest.right 391, count 7 at 7 px wide: the icon covers 373..390, the text 362..368,
  // and rest.right becomes 373-7-12=354, leaving an 8 px gap.
  const auto trailing = [&](qint64 count, AppIcon which, const QColor& color) {
    if (count <= 0) return;
    const QRect iconRect(rest.right() - 18, rest.center().y() - 9, 18, 18);
    p->drawPixmap(iconRect, AppIcons::pixmap(which, color, 18));
    const QString text = QString::number(count);
    p->setFont(small);
    p->setPen(QColor(0x61, 0x61, 0x61));
    const int w = p->fontMetrics().horizontalAdvance(text);
    p->drawText(QRect(iconRect.left() - w - 4, rest.top(), w, rest.height()), Qt::AlignVCenter, text);
    rest.setRight(iconRect.left() - w - 12);
  };
  // VIPs are drawn first, so they sit rightmost, with likes to their left.
  trailing(index.data(PostListModel::VipsRole).toLongLong(), AppIcon::More, QColor(0x61, 0x61, 0x61));
  trailing(index.data(PostListModel::LikesRole).toLongLong(), AppIcon::Heart, QColor(0xe5, 0x39, 0x35));
  QFont font = option.font;
  font.setPixelSize(14);
  p->setFont(font);
  p->setPen(QColor(0x21, 0x21, 0x21));
  // The name is elided to whatever width the counts left, so it never runs under them.
  p->drawText(rest, Qt::AlignVCenter | Qt::AlignLeft,
              p->fontMetrics().elidedText(index.data().toString(), Qt::ElideRight, rest.width()));
  p->restore();
}

// Every row reports the fixed kRowHeight, whatever its content.
QSize PostRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const { return QSize(200, kRowHeight); }

}  // namespace categories
