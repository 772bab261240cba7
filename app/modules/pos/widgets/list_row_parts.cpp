#include "modules/pos/widgets/list_row_parts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/translations.h"
#include "ui/ui_helpers.h"

ListSearchBar::ListSearchBar(const QString& labelKey, const QString& addTooltipKey, QWidget* parent) : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(12, 10, 12, 6);
  column->setSpacing(2);
  auto* label = new QLabel(translate(labelKey), this);
  label->setStyleSheet(QStringLiteral("color: #616161; font-size: 12px;"));
  column->addWidget(label);
  auto* row = new QHBoxLayout;
  add_ = ListRowParts::iconButton(AppIcon::AddCircle, QColor(0x21, 0x96, 0xf3), addTooltipKey, "addButton", this);
  row->addWidget(add_);
  field_ = new QLineEdit(this);
  field_->setObjectName(QStringLiteral("searchLineEdit"));
  field_->setPlaceholderText(translate(QStringLiteral("input_keywork_search")));
  field_->setMinimumHeight(36);
  row->addWidget(field_, 1);
  search_ = ListRowParts::iconButton(AppIcon::Search, QColor(0x42, 0x42, 0x42), QStringLiteral("search"), "searchButton", this);
  row->addWidget(search_);
  column->addLayout(row);
}

namespace ListRowParts {

QFuture<bool> confirmDelete(QWidget* context, qsizetype count) {
  const QString content = translate(QStringLiteral("delete")) + QStringLiteral(" %1 ").arg(count) +
                          translate(QStringLiteral("items")) + QStringLiteral("?");
  return UIHelpers::showConfirmDialog(context, content, QStringLiteral("delete_confirmation_text"), QStringLiteral("cancel"),
                                      QStringLiteral("agree"));
}

QLabel* idAvatar(qint64 id, QWidget* parent) {
  auto* avatar = new QLabel(QString::number(id), parent);
  avatar->setObjectName(QStringLiteral("idAvatar"));
  avatar->setAlignment(Qt::AlignCenter);
  avatar->setFixedSize(36, 36);
  avatar->setStyleSheet(QStringLiteral("background: #bbdefb; color: #0d47a1; border-radius: 18px; font-weight: bold;"));
  return avatar;
}

QWidget* leadingMark(bool selecting, bool selected, qint64 id, QWidget* parent, std::function<void()> onToggle) {
  if (!selecting) return idAvatar(id, parent);
  auto* check = new QCheckBox(parent);
  check->setObjectName(QStringLiteral("selectCheckBox"));
  check->setChecked(selected);
  QObject::connect(check, &QCheckBox::clicked, check, [onToggle = std::move(onToggle)] { onToggle(); });
  return check;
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
