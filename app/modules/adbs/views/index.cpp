/*
 * Builds the older ADB screen as two centred rows of LoadingButtons, each wired to a call on one
 * of three view models read from the route context. Asynchronous results arrive through QFuture
 * continuations and are shown by report. The click handlers never set button state. Instead redraw
 * recomputes it, once at construction and again on every changed signal of the three view models.
 */
#include "modules/adbs/views/index.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "config/translations.h"
#include "modules/adbs/viewmodels/adb_apps_view_model.h"
#include "modules/adbs/viewmodels/adb_view_model.h"
#include "ui/app_bar.h"
#include "ui/loading_button.h"
#include "ui/navigator.h"
#include "ui/route.h"
#include "ui/snack_bar.h"

namespace adbs {

namespace {
const QColor kGreen(0x43, 0xa0, 0x47);
const QColor kSlate(0x37, 0x47, 0x4f);
const QColor kRed(0xe5, 0x39, 0x35);

// Every button starts in the slate colours; redraw later recolours only the connect button.
LoadingButton* button(AppIcon icon, const QString& label, const QString& name, QWidget* parent) {
  auto* b = new LoadingButton(icon, label, parent);
  b->setObjectName(name);
  b->setColors(kSlate, Qt::white);
  return b;
}
}  // namespace

Index::Index(RouteContext& ctx, QWidget* parent)
    : QWidget(parent), adb_(ctx.read<AdbViewModel>()), apps_(ctx.read<AdbAppsViewModel>()),
      deleter_(ctx.read<AdbAppsDeleteViewModel>()) {
  setObjectName(QStringLiteral("adbIndex"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(new AppBar(translate(QStringLiteral("adb_title_page")), this));
  column->addStretch();

  auto* row1 = new QHBoxLayout;
  row1->setSpacing(16);
  auto* openCmd = button(AppIcon::Code, QStringLiteral("Open CMD"), QStringLiteral("openCmdButton"), this);
  connectButton_ = button(AppIcon::Usb, translate(QStringLiteral("adb_connect")), QStringLiteral("connectButton"), this);
  listButton_ = button(AppIcon::Apps, translate(QStringLiteral("adb_get_all_app")), QStringLiteral("listButton"), this);
  reviewButton_ = button(AppIcon::Reviews, translate(QStringLiteral("review_again")), QStringLiteral("reviewButton"), this);
  row1->addStretch();
  // The four buttons keep this order, and the stretches on both sides centre the row.
  for (QWidget* w : {openCmd, connectButton_, listButton_, reviewButton_}) row1->addWidget(w);
  row1->addStretch();
  column->addLayout(row1);
  column->addSpacing(16);

  auto* row2 = new QHBoxLayout;
  row2->setSpacing(16);
  deleteButton_ = button(AppIcon::DeleteForever, translate(QStringLiteral("clear_app_virut")),
                         QStringLiteral("deleteButton"), this);
  auto* clearAll = button(AppIcon::DeleteForever, translate(QStringLiteral("clear_all")), QStringLiteral("clearAllButton"), this);
  row2->addStretch();
  row2->addWidget(deleteButton_);
  row2->addWidget(clearAll);
  row2->addStretch();
  column->addLayout(row2);
  column->addStretch();

  connect(openCmd, &QPushButton::clicked, this, [this] { apps_->runBatFile(); });
  connect(connectButton_, &QPushButton::clicked, this,
          [this] { adb_->checkAdbConnected().then(this, [this](const QString& text) { report(text); }); });
  connect(listButton_, &QPushButton::clicked, this,
          [this] { apps_->listInstalledApps().then(this, [this](const QString& text) { report(text); }); });
  // Opening the list is synchronous, so its message is reported at once.
  connect(reviewButton_, &QPushButton::clicked, this, [this] { report(apps_->reviewApps()); });
  connect(deleteButton_, &QPushButton::clicked, this,
          [this] { deleter_->appsDelete().then(this, [this](const QString& text) { report(text); }); });
  // Leaves the screen: there is no page behind a "home" route to open.
  connect(clearAll, &QPushButton::clicked, this, [this] {
    // When Navigator::of finds no navigator, the click does nothing.
    if (Navigator* nav = Navigator::of(this)) nav->maybePop();
  });

  // All three view models share one redraw, so any change refreshes every button.
  for (ViewModel* vm : std::initializer_list<ViewModel*>{adb_, apps_, deleter_})
    connect(vm, &ViewModel::changed, this, &Index::redraw);
  redraw();
}

void Index::report(const QString& text) {
  // A result can arrive after the page has left the navigator; it is then dropped instead of being
  // shown over the window.
  if (Navigator::isMounted(this)) SnackBar::showFloating(window(), kRed, text, 3000);
}

void Index::redraw() {
  const bool connected = adb_->model.isConnected;
  // When connected, the button shows a green check with the fixed text "Đã kết nối"; otherwise it
  // shows the USB icon, the translated label and slate.
  connectButton_->setContent(connected ? AppIcon::CheckCircle : AppIcon::Usb,
                             connected ? QStringLiteral("Đã kết nối") : translate(QStringLiteral("adb_connect")));
  connectButton_->setColors(connected ? kGreen : kSlate, Qt::white);
  connectButton_->setBusy(adb_->model.isLoading);
  listButton_->setBusy(apps_->isLoading());
  // An invalid QColor clears the mark when the last listing did not succeed.
  listButton_->setMark(apps_->isDone ? kGreen : QColor());
  // Review and delete are disabled, rather than shown as busy, while their view model is loading.
  reviewButton_->setEnabled(!apps_->isLoading());
  deleteButton_->setEnabled(!deleter_->isLoading());
}

}  // namespace adbs
