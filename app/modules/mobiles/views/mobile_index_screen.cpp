/*
 * Puts the phone tools page together: a fixed app bar above a scrolling body with the Android
 * panel, the iPhone button and the IMEI form. The view models come from the route context; the
 * five Android ones go to AdbCleanView and the iPhone one is kept here. The iPhone view model's
 * changed signal drives redraw, which copies its loading flag onto the button. A click asks it for
 * device info and opens the info dialog when the answer arrives.
 */
#include "modules/mobiles/views/mobile_index_screen.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include "config/translations.h"
#include "modules/mobiles/viewmodels/adb_apps_delete_viewmodel.h"
#include "modules/mobiles/viewmodels/adb_apps_viewmodel.h"
#include "modules/mobiles/viewmodels/adb_block_update_viewmodel.h"
#include "modules/mobiles/viewmodels/fastboot_viewmodel.h"
#include "modules/mobiles/viewmodels/iphone_viewmodel.h"
#include "modules/mobiles/viewmodels/read_info_viewmodel.h"
#include "modules/mobiles/views/adb_clean_view.h"
#include "modules/mobiles/views/imei_form_add_screen.h"
#include "modules/mobiles/views/phone_tool_reports.h"
#include "ui/app_bar.h"
#include "ui/loading_button.h"
#include "ui/navigator.h"
#include "ui/route.h"

namespace mobiles {

MobileIndexScreen::MobileIndexScreen(RouteContext& ctx, QWidget* parent)
    : QWidget(parent), iphone_(ctx.read<IphoneViewmodel>()) {
  setObjectName(QStringLiteral("mobileIndexScreen"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* bar = new AppBar(translate(QStringLiteral("mobile_repair")), this);
  bar->setFixedHeight(40);
  column->addWidget(bar);

  auto* scroll = new QScrollArea(this);
  // A resizable body takes the viewport's width, so the IMEI form gets real widths to switch its
  // layout on.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  auto* body = new QWidget(scroll);
  auto* content = new QVBoxLayout(body);
  content->setContentsMargins(0, 0, 0, 0);
  content->setSpacing(0);
  content->addWidget(new AdbCleanView({ctx.read<AdbAppsViewModel>(), ctx.read<AdbAppsDeleteViewModel>(),
                                       ctx.read<AdbBlockUpdateViewModel>(), ctx.read<ReadInfoViewmodel>(),
                                       ctx.read<FastbootViewmodel>()},
                                      body));
  iphoneButton_ = new LoadingButton(AppIcon::ReadMore, translate(QStringLiteral("iphone_info")), body);
  iphoneButton_->setObjectName(QStringLiteral("iphoneButton"));
  iphoneButton_->setColors(QColor(0x37, 0x47, 0x4f), Qt::white);
  auto* iphoneRow = new QHBoxLayout;
  iphoneRow->setContentsMargins(16, 0, 16, 0);
  iphoneRow->addWidget(iphoneButton_);
  iphoneRow->addStretch();
  content->addLayout(iphoneRow);
  content->addSpacing(8);
  content->addWidget(new ImeiFormAddScreen(body));
  // Pushes the sections to the top when the page is taller than its content.
  content->addStretch();
  scroll->setWidget(body);
  // Stretch factor 1 gives the scroll area all the height below the 40 px bar.
  column->addWidget(scroll, 1);

  connect(iphoneButton_, &QPushButton::clicked, this, [this] {
    // The reply can arrive after the user has left the page, so the dialog opens only if this
    // screen is still mounted.
    iphone_->getDeviceInfo().then(this, [this](const Json& info) {
      // Opens whatever the reading gave, an error too.
      if (Navigator::isMounted(this)) showDeviceInfoDialog(this, info, QStringLiteral("Đóng"));
    });
  });
  connect(iphone_, &ViewModel::changed, this, &MobileIndexScreen::redraw);
  // Sets the button's busy state once at start, since changed may not fire before the first click.
  redraw();
}

void MobileIndexScreen::redraw() { iphoneButton_->setBusy(iphone_->isLoading()); }

}  // namespace mobiles
