/*
 * Shows and rebuilds the login and sync controls of one ApiLoadViewModel. Each change signal runs
 * redraw, which derives the wanted state (checking, logged out or sync) and rebuilds the content
 * widget through build only when that state differs from the one shown; it then updates the busy
 * flags and the storing counter. Button clicks call the view model and show its result while the
 * block is visible.
 */
#include "modules/pos/pos/widgets/pos_sync_block.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "config/format_helpers.h"
#include "config/notify_back.h"
#include "config/translations.h"
#include "modules/pos/pos/viewmodels/api_load_view_model.h"
#include "ui/busy_indicator.h"
#include "ui/loading_button.h"
#include "ui/ui_helpers.h"

PosSyncBlock::PosSyncBlock(pos::ApiLoadViewModel* viewModel, Look look, QWidget* parent)
    : QWidget(parent), vm_(viewModel), look_(look) {
  setObjectName(look == Look::Panel ? QStringLiteral("panelSyncBlock") : QStringLiteral("hubSyncBlock"));
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(8, 4, 8, 4);
  // Without a view model nothing connects and redraw returns at once, leaving the block empty.
  if (vm_) connect(vm_, &ViewModel::changed, this, &PosSyncBlock::redraw);
  // shown_ starts as None, so this first redraw always builds the content.
  redraw();
}

void PosSyncBlock::showResult(const NotifyBack& result) {
  if (isVisible()) UIHelpers::showSnackBar(this, result);
}

void PosSyncBlock::build(Shown shown) {
  shown_ = shown;
  // The whole content widget is replaced; clearing the member pointers afterwards makes redraw
  // touch only the widgets of the current state.
  delete content_;
  content_ = new QWidget(this);
  login_ = download_ = upload_ = nullptr;
  progress_ = nullptr;
  auto* column = new QVBoxLayout(content_);
  column->setContentsMargins(0, 0, 0, 0);
  auto* row = new QHBoxLayout;
  column->addLayout(row);
  row->setContentsMargins(0, 0, 0, 0);
  auto wide = [](LoadingButton* b) {
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return b;
  };
  if (shown == Shown::Checking) {
    row->addStretch();
    row->addWidget(new BusyIndicator(20, 2, QColor(0x1E, 0x88, 0xE5), content_));
    row->addStretch();
  } else if (shown == Shown::Login) {
    login_ = wide(new LoadingButton(AppIcon::Lock, translate(QStringLiteral("login")), content_));
    login_->setObjectName(QStringLiteral("loginButton"));
    if (look_ == Look::Panel)
      login_->setBusyText(QStringLiteral("..."));
    else
      login_->setIconShown(false);
    row->addWidget(login_);
    connect(login_, &QPushButton::clicked, this, [this] {
      if (!vm_) return;
      // The continuation is tied to this block, so a result arriving after the block is destroyed
      // is dropped.
      vm_->ApiPosLogin().then(this, [this](const NotifyBack& r) { showResult(r); });
    });
  } else {
    download_ = wide(new LoadingButton(AppIcon::Download, translate(QStringLiteral("sys")), content_));
    download_->setObjectName(QStringLiteral("downloadButton"));
    upload_ = wide(new LoadingButton(
        AppIcon::Upload, translate(look_ == Look::Panel ? QStringLiteral("upload_to_serve") : QStringLiteral("backup")),
        content_));
    upload_->setObjectName(QStringLiteral("uploadButton"));
    row->addWidget(download_, 1);
    row->addWidget(upload_, 1);
    connect(download_, &QPushButton::clicked, this, [this] {
      if (!vm_) return;
      vm_->ApiSys().then(this, [this](const NotifyBack& r) { showResult(r); });
    });
    connect(upload_, &QPushButton::clicked, this, [this] {
      if (!vm_) return;
      vm_->uploadToServe().then(this, [this](const NotifyBack& r) { showResult(r); });
    });
    progress_ = new QLabel(content_);
    progress_->setObjectName(QStringLiteral("downloadProgress"));
    progress_->setAlignment(Qt::AlignCenter);
    progress_->hide();
    column->addWidget(progress_);
  }
  layout_->addWidget(content_);
}

void PosSyncBlock::redraw() {
  if (!vm_) return;
  // Checking takes priority over the login state: while it runs, only the busy indicator shows,
  // whatever isLoggedIn says.
  const Shown wanted = vm_->isChecking ? Shown::Checking : !vm_->isLoggedIn ? Shown::Login : Shown::Sync;
  if (wanted != shown_) build(wanted);
  if (login_) login_->setBusy(vm_->isLoading());
  // A download counts as storing once it knows a record total; before that it is only loading.
  const bool storing = vm_->isLoading() && vm_->downloadTotal > 0;
  if (download_) download_->setBusy(vm_->isLoading());
  if (upload_) {
    upload_->setBusy(vm_->isUploading);
    // An upload built while a download stores would carry half of it.
    if (storing) upload_->setEnabled(false);
  }
  if (progress_) {
    progress_->setVisible(storing);
    if (storing) {
      // For example, with 1500 of 12000 records stored, both counts are shown digit-grouped after
      // the translated label.
      progress_->setText(QStringLiteral("%1: %2 / %3")
                             .arg(translate(QStringLiteral("download_storing")), groupDigits(QString::number(vm_->downloadDone)),
                                  groupDigits(QString::number(vm_->downloadTotal))));
    }
  }
}
