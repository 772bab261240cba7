/*
 * Builds a fixed-height bar in the theme's seed colour holding a hidden back button, a stretching
 * title label and a row for actions on the right. Each time the bar is shown, it asks the
 * Navigator found for this widget whether it can pop, and shows or hides the arrow from the
 * answer. A click on the arrow asks that same navigator to pop.
 */
#include "ui/app_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include "ui/app_icons.h"
#include "ui/app_theme.h"
#include "ui/navigator.h"

AppBar::AppBar(const QString& title, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("appBar"));
  setAttribute(Qt::WA_StyledBackground);
  // The rules are scoped to #appBar so the background stays on the bar. WA_StyledBackground is
  // what lets a plain QWidget paint a style-sheet background at all.
  setStyleSheet(QStringLiteral("#appBar { background: %1; } #appBar QLabel { color: white; font-size: 18px; }")
                    .arg(AppTheme::kSeed.name()));
  setFixedHeight(52);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(4, 0, 8, 0);
  back_ = new QToolButton(this);
  back_->setObjectName(QStringLiteral("appBarBack"));
  back_->setIcon(AppIcons::icon(AppIcon::Back, Qt::white));
  back_->setIconSize(QSize(24, 24));
  back_->setAutoRaise(true);
  back_->hide();
  connect(back_, &QToolButton::clicked, this, [this] {
    if (Navigator* nav = Navigator::of(this)) nav->maybePop();
  });
  row->addWidget(back_);
  title_ = new QLabel(title, this);
  row->addWidget(title_, 1);
  actions_ = new QHBoxLayout;
  row->addLayout(actions_);
}

void AppBar::setTitle(const QString& title) { title_->setText(title); }
QString AppBar::title() const { return title_->text(); }
void AppBar::setTitleCentered(bool centered) {
  title_->setAlignment(centered ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
}
void AppBar::addAction(QWidget* action) { actions_->addWidget(action); }

void AppBar::showEvent(QShowEvent* event) {
  Navigator* nav = Navigator::of(this);
  // The check runs only on show, so the arrow reflects the navigator's state at that moment. The
  // arrow stays hidden when no navigator encloses the bar.
  back_->setVisible(nav && nav->canPop());
  QWidget::showEvent(event);
}
