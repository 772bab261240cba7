/*
 * Builds a section heading: a bold title and a help button in one row, with a wrapped, selectable
 * help label below that starts hidden. Each press of the button flips showHelp_ and the label's
 * visibility together, so isHelpShown always matches what is on screen.
 */
#include "modules/mobiles/widgets/help_title.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/app_icons.h"

namespace mobiles {

QLabel* boldTitle(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QFont f = label->font();
  f.setBold(true);
  f.setPixelSize(16);
  label->setFont(f);
  return label;
}

HelpTitle::HelpTitle(const QString& title, const QString& help, QWidget* parent) : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  auto* row = new QHBoxLayout;
  row->addWidget(boldTitle(title, this));
  button_ = new QToolButton(this);
  button_->setObjectName(QStringLiteral("helpButton"));
  button_->setIcon(AppIcons::icon(AppIcon::Question, QColor(0x21, 0x96, 0xf3)));
  button_->setAutoRaise(true);
  row->addWidget(button_);
  row->addStretch();
  column->addLayout(row);
  help_ = new QLabel(help, this);
  help_->setObjectName(QStringLiteral("helpText"));
  help_->setWordWrap(true);
  help_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // Starts hidden to match showHelp_ being false; the two are only ever changed together.
  help_->hide();
  column->addWidget(help_);
  connect(button_, &QToolButton::clicked, this, [this] {
    showHelp_ = !showHelp_;
    help_->setVisible(showHelp_);
  });
}

}  // namespace mobiles
