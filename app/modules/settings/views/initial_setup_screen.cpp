/*
 * Shows three check boxes and a save button, and the button is enabled only while the view model
 * is not busy. save calls AddViewModel::saveAll with the upload, on a list this screen never
 * loads. Only a successful result writes the three choices and marks setup as done. Two seconds
 * later the application restarts, if the screen is still shown.
 */
#include "modules/settings/views/initial_setup_screen.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "config/preferences.h"
#include "config/translations.h"
#include "modules/settings/viewmodels/add_view_model.h"
#include "modules/settings/widgets/restart_widget.h"
#include "modules/settings/widgets/form_parts.h"
#include "ui/app_bar.h"
#include "ui/navigator.h"
#include "ui/route.h"
#include "ui/ui_helpers.h"

namespace settings {

InitialSetupScreen::InitialSetupScreen(RouteContext& ctx, QWidget* parent)
    : QWidget(parent), vm_(ctx.read<AddViewModel>()) {
  setObjectName(QStringLiteral("initialSetupScreen"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(new AppBar(QStringLiteral("Cài đặt ban đầu"), this));
  auto* body = new QVBoxLayout;
  body->setContentsMargins(16, 12, 16, 12);
  body->setSpacing(8);
  auto box = [&](const QString& key) {
    auto* check = new QCheckBox(translate(key), this);
    check->setObjectName(key + QStringLiteral("CheckBox"));
    body->addWidget(check);
    return check;
  };
  messaging_ = box(QStringLiteral("messaging"));
  forum_ = box(QStringLiteral("forum"));
  pos_ = box(QStringLiteral("pos"));
  body->addSpacing(12);
  saveButton_ = makeSaveButton(this);
  body->addWidget(saveButton_);
  body->addStretch(1);
  layout->addLayout(body, 1);
  // The button starts enabled and follows isLoading only from the first change notification on.
  connect(vm_, &ViewModel::changed, this, [this] { saveButton_->setEnabled(!vm_->isLoading()); });
  connect(saveButton_, &QPushButton::clicked, this, &InitialSetupScreen::save);
}

void InitialSetupScreen::save() {
  vm_->saveAll(false).then(this, [this](const NotifyBack& result) {
    UIHelpers::showSnackBar(this, result.status, result.message);
    if (!result.status) return;
    Preferences& prefs = Preferences::instance();
    // The preference keys do not all match the box names: the pos box is stored under "sales".
    prefs.setValue(QStringLiteral("messaging"), messaging_->isChecked());
    prefs.setValue(QStringLiteral("forum"), forum_->isChecked());
    prefs.setValue(QStringLiteral("sales"), pos_->isChecked());
    prefs.setValue(QStringLiteral("tab_default"), 1);
    prefs.setValue(QStringLiteral("setup_done"), true);
    // The two-second delay keeps the snackbar on screen before the restart. The mounted check
    // skips the restart if the screen was closed in the meantime.
    QTimer::singleShot(2000, this, [this] {
      if (Navigator::isMounted(this)) RestartWidget::restartApp();
    });
  });
}

}  // namespace settings
