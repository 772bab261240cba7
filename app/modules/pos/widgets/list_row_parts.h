#pragma once

#include <QColor>
#include <QLabel>
#include <QString>

#include "modules/pos/widgets/elided_label.h"
#include "ui/app_icons.h"

class QHBoxLayout;
class QToolButton;

// Small pieces that the rows of every list screen are made of.

namespace ListRowParts {

// The circular avatar at the start of a row, showing the row's local id.
QLabel* idAvatar(qint64 id, QWidget* parent);
// A flat icon button with a translated tooltip; object name `name`.
QToolButton* iconButton(AppIcon icon, const QColor& color, const QString& tooltipKey, const char* name, QWidget* parent,
                        int iconSize = 22);
// `rating` amber stars (at most 5; none for 0 or less) added to `row`, each `size` px.
void addRatingStars(QHBoxLayout* row, int rating, int size, QWidget* parent);
// The number of stars a rating shows: 0 to 5.
int shownStars(int rating);

}  // namespace ListRowParts
