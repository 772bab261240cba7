/*
 * Edits one settings group. The table edits the view model's settings list directly, and each
 * change redraws the screen. start reads the "is_offline" and "setup_done" switches from the
 * settings cache and queues loadData for one event-loop turn later, so the switches are read
 * before the rows arrive. A successful save restarts the application two seconds later, if the
 * screen is still shown.
 */
#include "modules/settings/views/type_screen.h"

#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "config/settings_cache.h"
#include "config/translations.h"
#include "modules/settings/viewmodels/add_view_model.h"
#include "modules/settings/widgets/restart_widget.h"
#include "modules/settings/widgets/table_setting.h"
#include "modules/settings/widgets/form_parts.h"
#include "ui/app_bar.h"
#include "ui/navigator.h"
#include "ui/route.h"
#include "ui/ui_helpers.h"

namespace settings {

TypeScreen::TypeScreen(RouteContext& ctx, QWidget* parent)
    : QWidget(parent), vm_(ctx.read<AddViewModel>()), groupName_(ctx.argument(QStringLiteral("groupName")).toString()) {
  setObjectName(QStringLiteral("settingsTypeScreen"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(new AppBar(translate(QStringLiteral("setting")), this));
  // The table keeps a pointer to vm_->settings, so the list loadData assigns shows up at the next
  // refresh without rebinding.
  table_ = new TableSetting(&vm_->settings, this);
  layout->addWidget(table_, 1);
  saveButton_ = makeSaveButton(this);
  auto* bottom = new QVBoxLayout;
  bottom->setContentsMargins(12, 8, 12, 12);
  bottom->addWidget(saveButton_);
  layout->addLayout(bottom);

  connect(vm_, &ViewModel::changed, this, &TypeScreen::redraw);
  connect(table_, &TableSetting::changed, this, [this] {
    // Any edit enables save, even when setup_done was false.
    saveAllowed_ = true;
    // Notifying through the view model makes table edits run redraw like any other change.
    vm_->safeNotify();
  });
  connect(saveButton_, &QPushButton::clicked, this, &TypeScreen::save);
  redraw();
  QTimer::singleShot(0, this, &TypeScreen::start);
}

void TypeScreen::start() {
  if (!groupName_.isEmpty())
    QTimer::singleShot(0, this, [this] { vm_->loadData(groupName_); });
  loadSettingsCache();
  // When offline, saveAll stores the rows and skips the upload.
  skipUpload_ = getBoolSetting(QStringLiteral("is_offline"));
  saveAllowed_ = getBoolSetting(QStringLiteral("setup_done"));
  redraw();
}

void TypeScreen::redraw() {
  table_->refresh();
  saveButton_->setEnabled(!vm_->isLoading() && saveAllowed_);
}

void TypeScreen::save() {
  vm_->saveAll(skipUpload_).then(this, [this](const NotifyBack& result) {
    UIHelpers::showSnackBar(this, result.status, result.message);
    if (!result.status) return;
    QTimer::singleShot(2000, this, [this] {
      if (Navigator::isMounted(this)) RestartWidget::restartApp();
    });
  });
}

}  // namespace settings
