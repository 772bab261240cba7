#include "modules/pos/pos/widgets/pos_action_panel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include "config/app_setting_helper.h"
#include "config/settings_cache.h"
#include "config/translations.h"
#include "modules/pos/pos/viewmodels/api_go_pos_view_model.h"
#include "modules/pos/pos/viewmodels/api_load_view_model.h"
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
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
  }

 private:
  std::function<void()> onTap_;
};

const QString kJsonFilter = QStringLiteral("JSON (*.json)");

}  // namespace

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
  int i = 0;
  for (const Tile& tile : tiles) {
    if (i % 3 == 0) {
      row = new QHBoxLayout;
      row->setSpacing(8);
      layout_->addLayout(row);
    }
    const QString route = tile.route ? QString::fromLatin1(tile.route) : QString();
    auto onTap = [this, route] {
      if (route.isEmpty()) return _showBackupOptions(this, companyName_);
      Navigator* navigator = Navigator::of(this);
      if (!navigator) return;
      if (route == QLatin1String("/settings"))
        navigator->pushNamed(route, {{QStringLiteral("groupName"), QStringLiteral("pos")}});
      else
        navigator->pushNamed(route);
    };
    row->addWidget(new ActionTile(tile.icon, QString::fromLatin1(tile.label), onTap, this), 1);
    ++i;
  }
  layout_->addStretch(1);
  attachSyncBlock();
}

void PosActionPanel::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  attachSyncBlock();
}

void PosActionPanel::attachSyncBlock() {
  if (!posOnline_ || syncBlock_) return;
  // The view model belongs to the route around the panel (the hub's or the till's).
  auto* vm = ViewModelScope::lookup<pos::ApiLoadViewModel>(this);
  if (!vm) return;
  syncBlock_ = new PosSyncBlock(vm, PosSyncBlock::Look::Panel, this);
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

  BottomSheet* sheet = BottomSheet::show(context, content);
  QPointer<BottomSheet> sheetGuard(sheet);
  QPointer<QWidget> hub(context);
  auto closeSheet = [sheetGuard] {
    if (sheetGuard) sheetGuard->close();
  };
  const QColor green(0x43, 0xA0, 0x47), blue(0x1E, 0x88, 0xE5), orange(0xFB, 0x8C, 0x00);

  column->addWidget(new SheetEntry(AppIcon::Download, green, QStringLiteral("dowload"), QStringLiteral("save_to_storage"),
                                   [hub, closeSheet, companyName] {
                                     BackupViewmodel::prepareInternalFile().then(
                                         hub, [hub, closeSheet, companyName](const std::optional<QString>& file) {
                                           if (!hub) return;
                                           const QString target = FileDialogs::saveFile(
                                               hub, QStringLiteral("Lưu bản sao lưu"),
                                               AppSettingHelper::createSearchSlug(companyName) + QStringLiteral(".json"),
                                               kJsonFilter);
                                           const NotifyBack result =
                                               BackupViewmodel::saveToDownloads(file.value_or(QString()), target);
                                           if (!hub) return;
                                           UIHelpers::showSnackBar(hub, result);
                                           closeSheet();
                                         });
                                   },
                                   content));
  column->addWidget(new SheetEntry(
      AppIcon::Download, green, QStringLiteral("sent_to_email"), QStringLiteral("sent_to_configured_email"),
      [hub] {
        // Mails the backup now to the configured address; the automatic interval's
        // moment stays as it is.
        const QString recipient = getSettingSync(QStringLiteral("backup_to_email"));
        bool whole = false;
        const int days = getSettingSync(QStringLiteral("backup_frequency")).trimmed().toInt(&whole);
        const bool ownAccount = getBoolSetting(QStringLiteral("email_config_done"));
        const QString ownAddress = getSettingSync(QStringLiteral("email_config_sent"));
        if (recipient.trimmed().isEmpty()) {
          if (hub) UIHelpers::showSnackBar(hub, NotifyBack::fail(QStringLiteral("backup_error")));
          return;
        }
        BackupViewmodel::prepareInternalFile()
            .then(hub,
                  [hub, recipient, days, whole, ownAccount, ownAddress](const std::optional<QString>& file) -> NotifyFuture {
                    if (!file || !hub) return readyNotify(NotifyBack::fail(QStringLiteral("backup_error")));
                    auto* sender = new ApiGoPosViewModel(hub);
                    return sender
                        ->sentEmailBackup(recipient, whole ? days : 0, *file, ownAccount, ownAddress,
                                          getSecretSetting(QStringLiteral("email_password_app")))
                        .then(sender, [sender](const NotifyBack& r) {
                          sender->deleteLater();
                          return r;
                        });
                  })
            .unwrap()
            .then(hub, [hub](const NotifyBack& r) {
              if (hub) UIHelpers::showSnackBar(hub, r);
            });
      },
      content));
  column->addWidget(new SheetEntry(AppIcon::Send, blue, QStringLiteral("share_data"), QStringLiteral("share_data_to_other"),
                                   [hub, closeSheet] {
                                     closeSheet();
                                     BackupViewmodel::prepareInternalFile().then(
                                         hub, [hub](const std::optional<QString>& file) {
                                           if (!hub || !file) return;
                                           auto* share = new BackupViewmodel(hub);
                                           share->shareBackupJson(*file).then(
                                               share, [share](const NotifyBack&) { share->deleteLater(); });
                                         });
                                   },
                                   content));
  column->addWidget(new SheetEntry(
      AppIcon::Restart, orange, QStringLiteral("restore"), QStringLiteral("select_json_restore"),
      [hub, closeSheet, content] {
        UIHelpers::showConfirmDialog(content, translate(QStringLiteral("content_reset_from_backup")),
                                     translate(QStringLiteral("agree")), QStringLiteral("cancel"),
                                     QStringLiteral("agree"))
            .then(hub, [hub, closeSheet](bool yes) {
              if (!yes) return;
              closeSheet();
              QTimer::singleShot(400, hub, [hub] {
                if (hub) pickAndRestore(hub);
              });
            });
      },
      content));
  column->addSpacing(12);
}

void PosActionPanel::pickAndRestore(QWidget* context) {
  const QString path = FileDialogs::openFile(context, translate(QStringLiteral("restore")), kJsonFilter);
  if (path.isEmpty()) return;
  const NotifyBack result = BackupViewmodel::handleRestore(path);
  QPointer<QWidget> hub(context);
  if (!hub) return;
  UIHelpers::showSnackBar(hub, result);
  QTimer::singleShot(2000, hub, [hub] {
    if (hub) RestartWidget::restartApp();
  });
}
