/*
 * Builds the POS hub: an app bar above a row holding the left menu, two one-pixel separators and a
 * main area that takes the remaining width. The constructor lays everything out with the member
 * defaults (offline, placeholder company name), then queues afterCreation on a zero-delay timer.
 * That step loads the settings cache, reads "pos_online" and "company_name", rebuilds the main
 * area with them and asks the view model to check the login. rebuild is the only code that fills
 * the main area.
 */
#include "modules/pos/pos/views/action_screen.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include "config/settings_cache.h"
#include "config/translations.h"
#include "modules/pos/layouts/resizable_left_menu.h"
#include "modules/pos/pos/viewmodels/api_load_view_model.h"
#include "modules/pos/pos/widgets/pos_action_panel.h"
#include "modules/pos/pos/widgets/pos_sync_block.h"
#include "ui/app_bar.h"
#include "ui/clear_layout.h"
#include "ui/route.h"

namespace {
QFrame* thinSeparator(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::VLine);
  line->setFixedWidth(1);
  line->setStyleSheet(QStringLiteral("color: #E0E0E0; background: #E0E0E0;"));
  return line;
}
}  // namespace

ActionScreen::ActionScreen(RouteContext& ctx, QWidget* parent)
    : QWidget(parent), vm_(ctx.read<pos::ApiLoadViewModel>()) {
  setObjectName(QStringLiteral("actionScreen"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* appBar = new AppBar(translate(QStringLiteral("pos")), this);
  column->addWidget(appBar);

  auto* body = new QHBoxLayout;
  body->setContentsMargins(0, 0, 0, 0);
  body->setSpacing(0);
  body->addWidget(new ResizableLeftMenu(50, 100, {}, this));
  body->addWidget(thinSeparator(this));
  body->addWidget(thinSeparator(this));
  main_ = new QWidget(this);
  mainLayout_ = new QVBoxLayout(main_);
  mainLayout_->setContentsMargins(12, 12, 12, 12);
  body->addWidget(main_, 1);
  column->addLayout(body, 1);
  // This first build uses the defaults, so no sync block is shown yet.
  rebuild();

  // Behind the creation: the screen shows at once with the defaults.
  QTimer::singleShot(0, this, &ActionScreen::afterCreation);
}

void ActionScreen::afterCreation() {
  loadSettingsCache();
  posOnline_ = getBoolSetting(QStringLiteral("pos_online"));
  companyName_ = getSettingSync(QStringLiteral("company_name"));
  rebuild();
  if (vm_) vm_->checkLogin();
}

void ActionScreen::rebuild() {
  // Clearing first makes each rebuild replace the panel instead of stacking a second one.
  clearLayout(mainLayout_);
  mainLayout_->addWidget(new PosActionPanel(posOnline_, companyName_, main_), 1);
  if (posOnline_ && vm_) mainLayout_->addWidget(new PosSyncBlock(vm_, PosSyncBlock::Look::Hub, main_));
}
