/*
 * Builds the Android tools page: a row of app-cleaning buttons, a row for reading the phone and
 * running a device action from a menu, a row of bootloader tools, and three log boxes. Each button
 * starts an operation on one of the view-models in vm_. When it resolves, the outcome is shown
 * only if the page is still mounted. Every view-model's changed signal calls redraw, which copies
 * loading flags, result marks and logs into the widgets. showAppsLog_ and showDeleteLog_ decide
 * which of the two cleaning logs is shown, and the later operation wins.
 */
#include "modules/mobiles/views/adb_clean_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QVBoxLayout>

#include "config/translations.h"
#include "modules/mobiles/viewmodels/adb_apps_delete_viewmodel.h"
#include "modules/mobiles/viewmodels/adb_apps_viewmodel.h"
#include "modules/mobiles/viewmodels/adb_block_update_viewmodel.h"
#include "modules/mobiles/viewmodels/fastboot_viewmodel.h"
#include "modules/mobiles/viewmodels/read_info_viewmodel.h"
#include "modules/mobiles/views/phone_tool_reports.h"
#include "modules/mobiles/widgets/help_title.h"
#include "ui/flow_layout.h"
#include "ui/loading_button.h"
#include "ui/navigator.h"
#include "ui/ui_helpers.h"

namespace mobiles {

namespace {

// Green marks a finished search or a deletion of the remaining apps, and yellow a deletion of all
// apps; teal is the default button colour.
const QColor kGreen(0x43, 0xa0, 0x47);
const QColor kYellow(0xfd, 0xd8, 0x35);
const QColor kBlue(0x19, 0x76, 0xd2);
const QColor kRed(0xd3, 0x2f, 0x2f);
const QColor kTeal(0x00, 0x79, 0x6b);

// The brand checks are substring tests and come first, so "blockUpdateXiaomi" gets DeviceBadge
// while "blockUpdateAll" falls through to RemoteSettings.
AppIcon iconForAction(const QString& key) {
  if (key.contains(QLatin1String("Samsung"))) return AppIcon::PhoneSetup;
  if (key.contains(QLatin1String("Oppo"))) return AppIcon::Smartphone;
  if (key.contains(QLatin1String("Xiaomi"))) return AppIcon::DeviceBadge;
  if (key == QLatin1String("factory")) return AppIcon::Warning;
  if (key == QLatin1String("googlePlayOff") || key == QLatin1String("googlePlayOn")) return AppIcon::PlayStore;
  return AppIcon::RemoteSettings;
}

// Play Store off is grey and on is red; every other entry keeps the dark grey.
QColor iconColorForAction(const QString& key) {
  if (key == QLatin1String("googlePlayOff")) return QColor(0x9e, 0x9e, 0x9e);
  if (key == QLatin1String("googlePlayOn")) return QColor(0xe5, 0x39, 0x35);
  return QColor(0x42, 0x42, 0x42);
}

// The label colour is always white; the background defaults to teal and can be changed later, as
// the wipe button does.
LoadingButton* toolButton(AppIcon icon, const QString& label, const QString& name, QWidget* parent,
                          const QColor& background = kTeal) {
  auto* button = new LoadingButton(icon, label, parent);
  button->setObjectName(name);
  button->setColors(background, Qt::white);
  return button;
}

// With no selection and no focus, the box only displays lines, at a fixed height of 200 px.
QListWidget* logBox(const QString& name, QWidget* parent) {
  auto* box = new QListWidget(parent);
  box->setObjectName(name);
  box->setFixedHeight(200);
  box->setSelectionMode(QAbstractItemView::NoSelection);
  box->setFocusPolicy(Qt::NoFocus);
  box->setWordWrap(true);
  box->setStyleSheet(QStringLiteral("QListWidget { font-size: 13px; background: #fafafa; border: 1px solid #e0e0e0; }"));
  return box;
}

// Shows the lines in log order without scrolling by itself: the box keeps its place.
void fill(QListWidget* box, const QStringList& lines, const std::function<QColor(const QString&)>& color = {}) {
  // The scroll position is read before clearing and set back after refilling; the scroll bar
  // limits it to the new range.
  const int keep = box->verticalScrollBar() ? box->verticalScrollBar()->value() : 0;
  box->clear();
  for (const QString& line : lines) {
    auto* item = new QListWidgetItem(line, box);
    if (color) item->setForeground(color(line));
  }
  box->verticalScrollBar()->setValue(keep);
}

// A line containing "status:false" is always dropped; one with "status:true" is dropped only when
// alsoTrue is set, so the action log keeps it.
QStringList withoutStatus(const QStringList& logs, bool alsoTrue) {
  QStringList shown;
  for (const QString& line : logs)
    if (!line.contains(QLatin1String("status:false")) && !(alsoTrue && line.contains(QLatin1String("status:true"))))
      shown << line;
  return shown;
}

QColor actionLineColor(const QString& line) {
  static const QList<QPair<QString, QColor>> colours = {
      {QStringLiteral("🟢"), QColor(0x8a, 0x2b, 0xe2)}, {QStringLiteral("🔴"), QColor(0xff, 0x17, 0x44)},
      {QStringLiteral("⚠️"), QColor(0xff, 0x98, 0x00)}, {QStringLiteral("✅"), QColor(0x8b, 0xc3, 0x4a)},
      {QStringLiteral("❌"), QColor(0xf4, 0x43, 0x36)}, {QStringLiteral("📄"), QColor(0xff, 0x8c, 0x00)},
      {QStringLiteral("▶️"), QColor(0x21, 0x96, 0xf3)},
  };
  // The first matching prefix wins, in list order; a line that matches none stays black.
  for (const auto& [prefix, colour] : colours)
    if (line.startsWith(prefix)) return colour;
  return Qt::black;
}

}  // namespace

// Each key is passed to the block view-model as the action. The list order is the menu order, and
// the words for lock and all are translated on each call.
QList<QPair<QString, QString>> AdbCleanView::actions() {
  const QString lock = translate(QStringLiteral("lock"));
  return {
      {QStringLiteral("blockUpdateSamsung"), lock + QStringLiteral(" Update Samsung")},
      {QStringLiteral("blockUpdateOppo"), lock + QStringLiteral(" Update  Oppo/Realme")},
      {QStringLiteral("blockUpdateXiaomi"), lock + QStringLiteral(" Update Xiaomi")},
      {QStringLiteral("blockUpdateAll"), lock + QStringLiteral(" Update ") + translate(QStringLiteral("all"))},
      {QStringLiteral("recovery"), QStringLiteral("Recovery Mode")},
      {QStringLiteral("factory"), QStringLiteral("Factory Reset")},
      {QStringLiteral("reboot"), QStringLiteral("Reboot Device")},
      {QStringLiteral("googlePlayOff"), QStringLiteral("Google CH Play Off")},
      {QStringLiteral("googlePlayOn"), QStringLiteral("Google CH Play On")},
      {QStringLiteral("disableDeveloperOptions"), QStringLiteral("Disable Developer Options")},
  };
}

AdbCleanView::AdbCleanView(const Models& models, QWidget* parent) : QWidget(parent), vm_(models) {
  setObjectName(QStringLiteral("adbCleanView"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(16, 12, 16, 12);
  column->setSpacing(12);

  column->addWidget(new HelpTitle(translate(QStringLiteral("adb_android")),
                                  translate(QStringLiteral("adb_android_helper")), this));

  // First row: app cleaning.
  auto* row1 = new FlowLayout;
  appsButton_ = toolButton(AppIcon::Usb, translate(QStringLiteral("get_apps_clean")), QStringLiteral("appsButton"), this);
  deleteRemainingButton_ = toolButton(AppIcon::Delete, translate(QStringLiteral("delete_app")),
                                      QStringLiteral("deleteRemainingButton"), this, kBlue);
  googleButton_ = toolButton(AppIcon::LetterG, translate(QStringLiteral("delete_google_message")),
                             QStringLiteral("googleButton"), this);
  googleButton_->setLabelPointSize(13);
  deleteAllButton_ = toolButton(AppIcon::Delete, translate(QStringLiteral("delete_all_app")),
                                QStringLiteral("deleteAllButton"), this, kRed);
  for (QWidget* w : {appsButton_, deleteRemainingButton_, googleButton_, deleteAllButton_}) row1->addWidget(w);
  column->addLayout(row1);

  // After the search, the snackbar reports it and the apps log takes the place of the delete log.
  connect(appsButton_, &QPushButton::clicked, this, [this] {
    vm_.apps->timAppConLai().then(this, [this](const NotifyBack& result) {
      // The operation may end after the page has left the navigator; then nothing is shown.
      if (!shown()) return;
      UIHelpers::showSnackBar(this, result.status, result.message);
      showAppsLog_ = true;
      showDeleteLog_ = false;
      redraw();
    });
  });
  // Deleting the remaining apps shows the outcome and swaps the visible cleaning log to the delete
  // log.
  connect(deleteRemainingButton_, &QPushButton::clicked, this, [this] {
    vm_.deleter->deleteAppsConLai().then(this, [this](const QStringList& logs) {
      if (!shown()) return;
      showOutcome(this, OutcomeControl::DeleteRemaining, logs);
      showDeleteLog_ = true;
      showAppsLog_ = false;
      redraw();
    });
  });
  // The Google deletion reports only through a snackbar and leaves both log switches as they are.
  connect(googleButton_, &QPushButton::clicked, this, [this] {
    vm_.deleter->deleteGoogleApps().then(this, [this](const NotifyBack& result) {
      if (shown()) UIHelpers::showSnackBar(this, result.status, result.message);
    });
  });
  // Deleting all apps reports its outcome but changes neither log switch.
  connect(deleteAllButton_, &QPushButton::clicked, this, [this] {
    vm_.deleter->deleteAllApps().then(this, [this](const QStringList& logs) {
      if (shown()) showOutcome(this, OutcomeControl::DeleteAll, logs);
    });
  });

  // Second row: the phone's properties and the device actions.
  auto* row2 = new FlowLayout;
  readInfoButton_ = toolButton(AppIcon::ReadMore, translate(QStringLiteral("read_info")), QStringLiteral("readInfoButton"), this);
  actionButton_ = toolButton(AppIcon::Bolt, translate(QStringLiteral("selectAction")).toUpper(),
                             QStringLiteral("actionButton"), this, QColor(0x37, 0x47, 0x4f));
  actionButton_->setBusyText(QStringLiteral("EXECUTING..."));
  // The menu belongs to the action button; each entry carries its key as data and runs the action
  // when triggered.
  auto* menu = new QMenu(actionButton_);
  menu->setObjectName(QStringLiteral("actionMenu"));
  for (const auto& [key, label] : actions()) {
    QAction* entry = menu->addAction(AppIcons::icon(iconForAction(key), iconColorForAction(key)), label);
    entry->setData(key);
    connect(entry, &QAction::triggered, this, [this, key = key] { runAction(key); });
  }
  actionButton_->setMenu(menu);
  row2->addWidget(readInfoButton_);
  row2->addWidget(actionButton_);
  column->addLayout(row2);

  connect(readInfoButton_, &QPushButton::clicked, this, [this] {
    // The raw reading is turned into display texts before the dialog shows it.
    vm_.readInfo->getDeviceInfo().then(this, [this](const Json& info) {
      if (shown()) showDeviceInfoDialog(this, ReadInfoViewmodel::formatDeviceInfo(info), translate(QStringLiteral("close")));
    });
  });

  // Third row: the phone in bootloader mode.
  column->addWidget(boldTitle(translate(QStringLiteral("fastboot_android")), this));
  auto* row3 = new FlowLayout;
  fastbootInfoButton_ = toolButton(AppIcon::ReadMore, translate(QStringLiteral("read_info")),
                                   QStringLiteral("fastbootInfoButton"), this);
  wipeButton_ = toolButton(AppIcon::DeleteForever, translate(QStringLiteral("fastboot_factory")),
                           QStringLiteral("wipeButton"), this);
  wipeButton_->setColors(QColor(0x45, 0x5a, 0x64), QColor(0xff, 0x98, 0x00));
  recoveryButton_ = toolButton(AppIcon::Restart, translate(QStringLiteral("fastboot_recovery")),
                               QStringLiteral("recoveryButton"), this);
  for (QWidget* w : {fastbootInfoButton_, wipeButton_, recoveryButton_}) row3->addWidget(w);
  column->addLayout(row3);

  connect(fastbootInfoButton_, &QPushButton::clicked, this, [this] {
    vm_.fastboot->getDeviceInfo().then(this, [this](const Json& info) {
      if (!shown()) return;
      // An empty object covers both a phone that was not found and a reading whose variables could
      // not be parsed.
      if (info.empty())
        showFloatingSnack(this, QStringLiteral("❌ Không lấy được thông tin hoặc thiết bị chưa kết nối!"),
                          QColor(0xe5, 0x39, 0x35), 4000);
      else
        showBootloaderDialog(this, info);
    });
  });
  connect(wipeButton_, &QPushButton::clicked, this, [this] {
    // The confirmation may call back after the page is gone, so the QPointer is tested before the
    // wipe starts; the page is also the context of the continuation.
    QPointer<AdbCleanView> self(this);
    showWipeConfirmation(this, [self] {
      if (!self) return;
      self->vm_.fastboot->factoryReset().then(self, [self](const QStringList& logs) {
        if (self->shown()) showOutcome(self, OutcomeControl::Wipe, logs);
      });
    });
  });
  connect(recoveryButton_, &QPushButton::clicked, this, [this] {
    vm_.fastboot->rebootRecovery().then(this, [this](const QStringList& logs) {
      if (shown()) showOutcome(this, OutcomeControl::Recovery, logs);
    });
  });

  // Log boxes.
  appsLog_ = logBox(QStringLiteral("appsLog"), this);
  deleteLog_ = logBox(QStringLiteral("deleteLog"), this);
  actionLog_ = logBox(QStringLiteral("actionLog"), this);
  column->addWidget(appsLog_);
  column->addWidget(deleteLog_);
  column->addWidget(actionLog_);

  // A changed signal from any of the five models redraws the whole page; the first redraw sets up
  // the widgets before any signal arrives.
  for (ViewModel* vm : std::initializer_list<ViewModel*>{vm_.apps, vm_.deleter, vm_.block, vm_.readInfo, vm_.fastboot})
    connect(vm, &ViewModel::changed, this, &AdbCleanView::redraw);
  redraw();
}

bool AdbCleanView::shown() const { return Navigator::isMounted(this); }

// Every menu entry ends here. The block view-model's log goes to the outcome report and, through
// the changed signal and redraw, to the action log.
void AdbCleanView::runAction(const QString& key) {
  vm_.block->adbAction(key).then(this, [this](const QStringList& logs) {
    if (shown()) showOutcome(this, OutcomeControl::Action, logs);
  });
}

void AdbCleanView::redraw() {
  appsButton_->setBusy(vm_.apps->isLoading());
  // A mark is coloured only while its flag holds; otherwise a default QColor is passed.
  appsButton_->setMark(vm_.apps->isDone ? kGreen : QColor());
  deleteRemainingButton_->setBusy(vm_.deleter->isDeletingRemaining);
  deleteRemainingButton_->setMark(vm_.deleter->remainingDeleted ? kGreen : QColor());
  deleteAllButton_->setBusy(vm_.deleter->isDeletingAll);
  deleteAllButton_->setMark(vm_.deleter->allDeleted ? kYellow : QColor());
  readInfoButton_->setBusy(vm_.readInfo->isLoading());
  actionButton_->setBusy(vm_.block->isLoading());
  // The three bootloader buttons share one loading flag, so all of them show busy while any one
  // runs.
  for (LoadingButton* b : {fastbootInfoButton_, wipeButton_, recoveryButton_}) b->setBusy(vm_.fastboot->isLoading());

  // A log box is filled only when it would be visible within the page, which spares work for
  // hidden boxes; the apps and delete boxes also need their switch.
  appsLog_->setVisible(showAppsLog_ && !vm_.apps->logs.isEmpty());
  if (appsLog_->isVisibleTo(this)) fill(appsLog_, withoutStatus(vm_.apps->logs, true));
  deleteLog_->setVisible(showDeleteLog_ && !vm_.deleter->logs.isEmpty());
  if (deleteLog_->isVisibleTo(this)) fill(deleteLog_, withoutStatus(vm_.deleter->logs, true));
  // The action log has no switch: it shows whenever the last action left lines, keeps status:true
  // lines, and colours each line by its leading symbol.
  actionLog_->setVisible(!vm_.block->logs.isEmpty());
  if (actionLog_->isVisibleTo(this)) fill(actionLog_, withoutStatus(vm_.block->logs, false), actionLineColor);
}

}  // namespace mobiles
