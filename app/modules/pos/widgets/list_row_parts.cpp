#include "modules/pos/widgets/list_row_parts.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QToolButton>

#include "config/translations.h"

namespace ListRowParts {

QLabel* idAvatar(qint64 id, QWidget* parent) {
  auto* avatar = new QLabel(QString::number(id), parent);
  avatar->setObjectName(QStringLiteral("idAvatar"));
  avatar->setAlignment(Qt::AlignCenter);
  avatar->setFixedSize(36, 36);
  avatar->setStyleSheet(QStringLiteral("background: #bbdefb; color: #0d47a1; border-radius: 18px; font-weight: bold;"));
  return avatar;
}

QToolButton* iconButton(AppIcon icon, const QColor& color, const QString& tooltipKey, const char* name, QWidget* parent,
                        int iconSize) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QLatin1String(name));
  button->setIcon(AppIcons::icon(icon, color));
  button->setIconSize(QSize(iconSize, iconSize));
  button->setToolTip(translate(tooltipKey));
  button->setAutoRaise(true);
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

int shownStars(int rating) { return qBound(0, rating, 5); }

void addRatingStars(QHBoxLayout* row, int rating, int size, QWidget* parent) {
  const QPixmap star = AppIcons::pixmap(AppIcon::Star, QColor(0xff, 0xc1, 0x07), size);
  for (int i = 0; i < shownStars(rating); ++i) {
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("ratingStar"));
    label->setPixmap(star);
    row->addWidget(label);
  }
}

}  // namespace ListRowParts
