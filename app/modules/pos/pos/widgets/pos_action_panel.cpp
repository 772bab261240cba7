/*
 * Builds the POS hub's tile grid and the backup and restore sheet, and drives the restore with its
 * progress dialog. The panel constructor lays out one ActionTile per entry of a static table; a
 * tile either pushes a named route on the surrounding Navigator or opens the sheet. The sheet's
 * entries start asynchronous BackupViewmodel and BackupToEmailViewModel work whose continuations
 * are tied to the hub widget through QPointer guards, so a closed hub or sheet turns them into
 * no-ops. A 100 ms timer on the sheet polls the shared backup state to disable the entries and
 * show progress. Restoring runs pickAndRestore, which ends in an app restart.
 */
#include "modules/pos/pos/widgets/pos_action_panel.h"

#include <QCloseEvent>
#include <QDialog>
#include <QFrame>
#include <QProgressBar>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>
#include <memory>

#include "config/format_helpers.h"
#include "config/translations.h"
#include "modules/pos/pos/viewmodels/api_load_view_model.h"
#include "modules/pos/pos/viewmodels/backup_to_email_view_model.h"
#include "modules/pos/pos/viewmodels/backup_viewmodel.h"
#include "modules/pos/pos/widgets/pos_sync_block.h"
#include "modules/settings/widgets/restart_widget.h"
#include "ui/app_icons.h"
#include "ui/bottom_sheet.h"
#include "ui/file_dialogs.h"
#include "ui/navigator.h"
#include "ui/ui_helpers.h"
#include "ui/view_model_scope.h"

namespace {

// A tile: icon above label, the whole tile reacting to a tap.
class ActionTile : public QFrame {
 public:
  ActionTile(AppIcon icon, const QString& labelKey, std::function<void()> onTap, QWidget* parent)
      : QFrame(parent), onTap_(std::move(onTap)) {
    // The object name feeds the `#%1` selector below, so the border and hover apply to this frame
    // only and not to its QLabels, which are QFrames themselves and would otherwise draw their own
    // borders.
    setObjectName(QStringLiteral("tile_") + labelKey);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(84);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setStyleSheet(QStringLiteral("QFrame#%1 { background: white; border: 1px solid #E0E0E0; border-radius: 8px; }"
                                 "QFrame#%1:hover { background: #E3F2FD; }")
                      .arg(objectName()));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 8, 4, 8);
    auto* picture = new QLabel(this);
    picture->setPixmap(AppIcons::pixmap(icon, QColor(0x1E, 0x88, 0xE5), 30));
    picture->setAlignment(Qt::AlignCenter);
    auto* label = new QLabel(translate(labelKey), this);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: #37474F;"));
    column->addWidget(picture);
    column->addWidget(label);
  }

 protected:
  // The tap fires on release, and only if the pointer is still inside the tile, so pressing and
  // dragging off the tile cancels it.
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
  }

 private:
  std::function<void()> onTap_;
};

// One entry of the backup sheet: icon, bold title, grey subtitle.
class SheetEntry : public QFrame {
 public:
  SheetEntry(AppIcon icon, const QColor& color, const QString& titleKey, const QString& subtitleKey,
             std::function<void()> onTap, QWidget* parent)
      : QFrame(parent), onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("entry_") + titleKey);
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 8);
    auto* picture = new QLabel(this);
    picture->setPixmap(AppIcons::pixmap(icon, color, 26));
    row->addWidget(picture);
    auto* texts = new QVBoxLayout;
    auto* title = new QLabel(translate(titleKey), this);
    title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    auto* subtitle = new QLabel(translate(subtitleKey), this);
    subtitle->setStyleSheet(QStringLiteral("color: #757575;"));
    subtitle->setWordWrap(true);
    texts->addWidget(title);
    texts->addWidget(subtitle);
    row->addLayout(texts, 1);
  }

 protected:
  // Same release-inside rule as ActionTile: a press dragged off the entry does nothing.
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
  }

 private:
  std::function<void()> onTap_;
};

const QString kJsonFilter = QStringLiteral("JSON (*.json)");

// The restore's progress over the window: the bytes of the document read and the rows
// written. Nothing closes it but the end of the restore.
class RestoreProgressDialog : public QDialog {
 public:
  // CustomizeWindowHint together with only WindowTitleHint gives a title bar without a close
  // button; reject and closeEvent below block the remaining ways out.
  explicit RestoreProgressDialog(QWidget* window) : QDialog(window, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("restoreProgressDialog"));
    setWindowTitle(translate(QStringLiteral("restore")));
    setWindowModality(Qt::WindowModal);
    auto* column = new QVBoxLayout(this);
    text_ = new QLabel(this);
    text_->setObjectName(QStringLiteral("restoreProgressLabel"));
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("restoreProgressBar"));
    bar_->setMinimumWidth(320);
    column->addWidget(text_);
    column->addWidget(bar_);
  }

  void report(qint64 bytesRead, qint64 bytesTotal, qint64 rows) {
    // Kilobytes keep a document of gigabytes within the bar's whole numbers.
    bar_->setRange(0, int(std::max<qint64>(bytesTotal / 1024, 1)));
    // Clamping the read count to the total keeps the value inside the range even if the reader
    // reports more bytes than expected.
    bar_->setValue(int(std::min(bytesRead, bytesTotal) / 1024));
    text_->setText(QStringLiteral("%1 — %2 / %3 MB, %4 dòng")
                       .arg(translate(QStringLiteral("restore")))
                       .arg(QString::number(double(bytesRead) / (1024 * 1024), 'f', 1))
                       .arg(QString::number(double(bytesTotal) / (1024 * 1024), 'f', 1))
                       .arg(formatNumber(rows)));
    // The first report shows the dialog, so callers never call show() themselves.
    if (!isVisible()) QDialog::show();
  }
  // finish() must come before any close: it sets finished_ so closeEvent accepts. The dialog then
  // deletes itself, together with anything parented to it, such as the restore's view model.
  void finish() {
    finished_ = true;
    hide();
    deleteLater();
  }

 protected:
  void reject() override {}  // Escape: the restore goes on
  void closeEvent(QCloseEvent* event) override {
    if (finished_) event->accept();
    else event->ignore();
  }

 private:
  QLabel* text_;
  QProgressBar* bar_;
  bool finished_ = false;
};

}  // namespace

// Tiles are built once here; the sync block is attached here or on a later show, whichever first
// finds the view model.
PosActionPanel::PosActionPanel(bool posOnline, QString companyName, QWidget* parent)
    : QWidget(parent), posOnline_(posOnline), companyName_(std::move(companyName)) {
  setObjectName(QStringLiteral("posActionPanel"));
  layout_ = new QVBoxLayout(this);
  struct Tile {
    const char* label;
    AppIcon icon;
    const char* route;  // null: the backup sheet
  };
  static const Tile tiles[] = {
      {"cart", AppIcon::Cart, "/pos-cart"},           {"bill_vat", AppIcon::List, "/pos-bill"},
      {"guest", AppIcon::Person, "/pos-guest"},       {"stock", AppIcon::Warehouse, "/pos-stock"},
      {"product", AppIcon::Bag, "/pos-product"},      {"api_invoice", AppIcon::Code, "/connect"},
      {"analytic", AppIcon::HeadlineView, "/pos-accounting"}, {"expense", AppIcon::Money, "/pos-expense"},
      {"setting", AppIcon::Gear, "/settings"},        {"print", AppIcon::Printer, "/pos-print"},
      {"backup", AppIcon::Save, nullptr},
  };
  // Rows of three (the last of two), every tile of a row an equal share of its width.
  QHBoxLayout* row = nullptr;
  // Counts tiles so that every third one starts a new row: the 11 entries give three full rows and
  // a last row of two, each tile with stretch 1.
  int i = 0;
  for (const Tile& tile : tiles) {
    if (i % 3 == 0) {
      row = new QHBoxLayout;
      row->setSpacing(8);
      layout_->addLayout(row);
    }
    const QString route = tile.route ? QString::fromLatin1(tile.route) : QString();
    // The route is captured by value; an empty one stands for the backup tile, which has no route.
    auto onTap = [this, route] {
      if (route.isEmpty()) return _showBackupOptions(this, companyName_);
      Navigator* navigator = Navigator::of(this);
      if (!navigator) return;
      // Settings opens on its POS group, passed as the groupName argument.
      if (route == QLatin1String("/settings"))
        navigator->pushNamed(route, {{QStringLiteral("groupName"), QStringLiteral("pos")}});
      else
        navigator->pushNamed(route);
    };
    row->addWidget(new ActionTile(tile.icon, QString::fromLatin1(tile.label), onTap, this), 1);
    ++i;
  }
  // The trailing stretch keeps the tiles at the top; attachSyncBlock inserts its block in front of
  // this stretch.
  layout_->addStretch(1);
  attachSyncBlock();
}

// Retries the attachment on every show, because the route's view model scope may not be reachable
// from the panel while it is being constructed.
void PosActionPanel::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  attachSyncBlock();
}

void PosActionPanel::attachSyncBlock() {
  // Runs at most once with success: an existing block or an offline panel ends it at once.
  if (!posOnline_ || syncBlock_) return;
  // The view model belongs to the route around the panel (the hub's or the till's).
  auto* vm = ViewModelScope::lookup<pos::ApiLoadViewModel>(this);
  if (!vm) return;
  syncBlock_ = new PosSyncBlock(vm, PosSyncBlock::Look::Panel, this);
  // count() - 1 is the index of the trailing stretch, so the block lands between the last tile row
  // and the stretch.
  layout_->insertWidget(layout_->count() - 1, syncBlock_);  // below the tiles
}

void PosActionPanel::_showBackupOptions(QWidget* context, const QString& companyName) {
  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("backupSheet"));
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 12, 0, 12);
  auto* title = new QLabel(translate(QStringLiteral("backup")) + QLatin1Char(' ') + translate(QStringLiteral("and")) +
                               QLatin1Char(' ') + translate(QStringLiteral("restore")),
                           content);
  title->setObjectName(QStringLiteral("backupSheetTitle"));
  title->setAlignment(Qt::AlignCenter);
  title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 16px;"));
  column->addWidget(title);
  auto* divider = new QFrame(content);
  divider->setFrameShape(QFrame::HLine);
  divider->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
  column->addWidget(divider);
  // The entries are inert while a backup document is built or copied (from this sheet or
  // elsewhere, such as the automatic e-mail), and the bar below shows how far it has come.
  auto* entries = new QWidget(content);
  auto* entryColumn = new QVBoxLayout(entries);
  entryColumn->setContentsMargins(0, 0, 0, 0);
  column->addWidget(entries);
  auto* bar = new QProgressBar(content);
  bar->setObjectName(QStringLiteral("backupProgressBar"));
  bar->setFormat(QStringLiteral("%v / %m dòng"));
  bar->hide();
  // Shared by the save entry's callbacks and the refresh timer; it marks the copy to the chosen
  // file, which BackupViewmodel::isBuilding does not cover.
  auto copying = std::make_shared<bool>(false);

  BottomSheet* sheet = BottomSheet::show(context, content);
  // Both guards turn null when their widget is destroyed, so late callbacks neither close a
  // deleted sheet nor show messages on a deleted hub.
  QPointer<BottomSheet> sheetGuard(sheet);
  QPointer<QWidget> hub(context);
  auto closeSheet = [sheetGuard] {
    if (sheetGuard) sheetGuard->close();
  };
  const QColor green(0x43, 0xA0, 0x47), blue(0x1E, 0x88, 0xE5), orange(0xFB, 0x8C, 0x00);

  entryColumn->addWidget(new SheetEntry(AppIcon::Download, green, QStringLiteral("dowload"), QStringLiteral("save_to_storage"),
                                   [hub, closeSheet, companyName, copying] {
                                     // Passing hub as the continuation's context drops the
                                     // continuation if the hub is gone before the document is
                                     // ready.
                                     BackupViewmodel::prepareInternalFile().then(
                                         hub, [hub, closeSheet, companyName, copying](const std::optional<QString>& file) {
                                           if (!hub) return;
                                           // No document, nothing to save: no dialog either.
                                           if (!file) {
                                             UIHelpers::showSnackBar(hub, NotifyBack::fail(QStringLiteral("backup_error")));
                                             closeSheet();
                                             return;
                                           }
                                           const QString target = FileDialogs::saveFile(
                                               hub, FileDialogs::Files::Backup, QStringLiteral("Lưu bản sao lưu"),
                                               BackupViewmodel::defaultFileName(companyName), kJsonFilter);
                                           *copying = true;
                                           BackupViewmodel::saveToDownloadsAsync(*file, target)
                                               .then(hub, [hub, closeSheet, copying](const NotifyBack& result) {
                                                 *copying = false;
                                                 UIHelpers::showSnackBar(hub, result);
                                                 closeSheet();
                                               });
                                         });
                                   },
                                   content));
  entryColumn->addWidget(new SheetEntry(AppIcon::Download, green, QStringLiteral("sent_to_email"),
                                   QStringLiteral("sent_to_configured_email"),
                                   [hub] {
                                     // Mails the backup now to the configured address; the
                                     // automatic interval's moment stays as it is.
                                     auto* mail = new BackupToEmailViewModel(hub);
                                     // The view model is parented to the hub and deletes itself
                                     // after the result; tying the continuation to it means
                                     // nothing runs if the hub has already taken it down.
                                     mail->sendNowFromSettings().then(mail, [hub, mail](const NotifyBack& r) {
                                       mail->deleteLater();
                                       if (hub) UIHelpers::showSnackBar(hub, r);
                                     });
                                   },
                                   content));
  entryColumn->addWidget(new SheetEntry(AppIcon::Send, blue, QStringLiteral("share_data"), QStringLiteral("share_data_to_other"),
                                   [hub, closeSheet] {
                                     // The sheet closes at once and the share continues without
                                     // it; a missing document or a gone hub ends it silently.
                                     closeSheet();
                                     BackupViewmodel::prepareInternalFile().then(
                                         hub, [hub](const std::optional<QString>& file) {
                                           if (!hub || !file) return;
                                           auto* share = new BackupViewmodel(hub);
                                           // Each share gets its own BackupViewmodel, which
                                           // deletes itself when the share reports back, whatever
                                           // the outcome.
                                           share->shareBackupJson(*file).then(
                                               share, [share](const NotifyBack&) { share->deleteLater(); });
                                         });
                                   },
                                   content));
  entryColumn->addWidget(new SheetEntry(
      AppIcon::Restart, orange, QStringLiteral("restore"), QStringLiteral("select_json_restore"),
      [hub, closeSheet, content] {
        UIHelpers::showConfirmDialog(content, translate(QStringLiteral("content_reset_from_backup")),
                                     translate(QStringLiteral("agree")), QStringLiteral("cancel"),
                                     QStringLiteral("agree"))
            .then(hub, [hub, closeSheet](bool yes) {
              if (!yes) return;
              closeSheet();
              // The file dialog opens 400 ms after the sheet is asked to close. The timer's hub
              // context and the check inside both skip it if the hub is gone by then.
              QTimer::singleShot(400, hub, [hub] {
                if (hub) pickAndRestore(hub);
              });
            });
      },
      content));
  column->addWidget(bar);
  column->addSpacing(12);
  auto* watch = new QTimer(content);
  // Captures raw pointers into content; this is sound because the watch timer, the only repeated
  // caller, is a child of content and dies with it.
  const auto refresh = [entries, bar, copying] {
    const bool building = BackupViewmodel::isBuilding();
    const bool busy = building || *copying;
    entries->setEnabled(!busy);
    bar->setVisible(busy);
    if (!building) {
      // A 0..0 range puts the bar into Qt's busy mode; this is set even while the bar is hidden,
      // so a copy starting later shows up as busy straight away.
      bar->setRange(0, 0);  // the copy: busy without a measure
      return;
    }
    const auto [written, total] = BackupViewmodel::buildProgress();
    // The maximum is clamped to at least 1 so that a total of 0 still yields a real range (0..1)
    // rather than busy mode, and to int's limit because the counts are qint64.
    bar->setRange(0, int(std::clamp<qint64>(total, 1, std::numeric_limits<int>::max())));
    bar->setValue(int(std::clamp<qint64>(written, 0, std::numeric_limits<int>::max())));
  };
  QObject::connect(watch, &QTimer::timeout, content, refresh);
  watch->start(100);
  // The first refresh runs at once so the sheet opens in the correct state, without waiting for
  // the first 100 ms tick.
  refresh();
}

void PosActionPanel::pickAndRestore(QWidget* context) {
  // Only one restore at a time: a second request only shows a notice.
  if (BackupViewmodel::isRestoring()) {
    UIHelpers::showSnackBar(context, NotifyBack::fail(QStringLiteral("restore_in_progress")));
    return;
  }
  const QString path = FileDialogs::openFile(context, FileDialogs::Files::Backup, translate(QStringLiteral("restore")), kJsonFilter);
  // An empty path means the dialog was cancelled; nothing has been created yet, so nothing needs
  // undoing.
  if (path.isEmpty()) return;
  QPointer<QWidget> hub(context);
  // The restore runs on a worker; meanwhile the window answers, shows how far it has come
  // and takes no input (the dialog is window-modal and cannot be closed).
  auto* progress = new RestoreProgressDialog(context->window());
  // Parenting the view model to the dialog ties its lifetime to finish(): the dialog's deleteLater
  // takes the view model with it.
  auto* vm = new BackupViewmodel(progress);
  connect(vm, &ViewModel::changed, progress, [vm, progress] {
    progress->report(vm->restoreBytesRead, vm->restoreBytesTotal, vm->restoredRows);
  });
  // Shows the dialog at once with a 0..1 bar, before the worker reports anything.
  progress->report(0, 0, 0);
  // The continuation's context is the dialog, which lives until finish(). If the hub is gone by
  // then, only the dialog is cleaned up: there is no message and no restart.
  vm->restore(path).then(progress, [hub, progress](const NotifyBack& result) {
    progress->finish();
    if (!hub) return;
    UIHelpers::showSnackBar(hub, result);
    // Restarts two seconds after the message, whether the restore succeeded or failed, giving the
    // message time on screen.
    QTimer::singleShot(2000, hub, [hub] {
      if (hub) RestartWidget::restartApp();
    });
  });
}
