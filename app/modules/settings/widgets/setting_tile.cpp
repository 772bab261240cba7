/*
 * Draws a settings list row as a flat push button whose contents are a layout of labels: an icon,
 * a title with an optional subtitle, and a trailing sign. Clicks anywhere on the row reach the
 * button because every label ignores the mouse.
 */
#include "modules/settings/widgets/setting_tile.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/app_theme.h"

namespace settings {

SettingTile::SettingTile(AppIcon icon, const QString& title, QWidget* parent, const QString& trailing)
    : QPushButton(parent) {
  setFlat(true);
  setCursor(Qt::PointingHandCursor);
  // Qt style sheets name a namespaced class with "--" in place of "::", so these rules match only
  // the tile itself.
  setStyleSheet(QStringLiteral("settings--SettingTile { border: none; text-align: left; }"
                               " settings--SettingTile:hover { background: #f3edf7; }"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(16, 10, 16, 10);
  row->setSpacing(16);
  auto* iconLabel = new QLabel(this);
  iconLabel->setPixmap(AppIcons::pixmap(icon, AppTheme::kSeed, 24));
  row->addWidget(iconLabel);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  title_ = new QLabel(title, this);
  title_->setObjectName(QStringLiteral("tileTitle"));
  texts->addWidget(title_);
  subtitle_ = new QLabel(this);
  subtitle_->setObjectName(QStringLiteral("tileSubtitle"));
  subtitle_->setStyleSheet(QStringLiteral("color: #616161;"));
  subtitle_->hide();
  texts->addWidget(subtitle_);
  row->addLayout(texts, 1);
  auto* trail = new QLabel(trailing, this);
  QFont big = trail->font();
  big.setPointSizeF(big.pointSizeF() * 1.4);
  trail->setFont(big);
  trail->setStyleSheet(QStringLiteral("color: #757575;"));
  row->addWidget(trail);
  // Without this the labels would take mouse presses over their area, and the button would not be
  // clicked there.
  for (QLabel* label : findChildren<QLabel*>()) label->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SettingTile::setSubtitle(const QString& subtitle) {
  subtitle_->setText(subtitle);
  // An empty subtitle hides its label, so the title does not sit above a blank line.
  subtitle_->setVisible(!subtitle.isEmpty());
}

QString SettingTile::title() const { return title_->text(); }

// The button has no text of its own, so its size is taken from the layout of labels.
QSize SettingTile::sizeHint() const { return layout()->sizeHint(); }

}  // namespace settings
