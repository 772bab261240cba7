#pragma once

#include <QWidget>

class QLabel;
class QListWidget;
class QMenu;
class LoadingButton;

namespace mobiles {

class AdbAppsViewModel;
class AdbAppsDeleteViewModel;
class AdbBlockUpdateViewModel;
class ReadInfoViewmodel;
class FastbootViewmodel;

// The Android tools panel of the phone tools page: app cleaning against the keep list,
// the phone's properties, the device-action menu and the three bootloader commands.
// Each control is disabled only by its own operation's busy flag, so tools can run side
// by side.
class AdbCleanView : public QWidget {
  Q_OBJECT
 public:
  struct Models {
    AdbAppsViewModel* apps;
    AdbAppsDeleteViewModel* deleter;
    AdbBlockUpdateViewModel* block;
    ReadInfoViewmodel* readInfo;
    FastbootViewmodel* fastboot;
  };
  // The ten device actions in menu order: key and label.
  static QList<QPair<QString, QString>> actions();

  explicit AdbCleanView(const Models& models, QWidget* parent = nullptr);

  bool showAppsLog() const { return showAppsLog_; }
  bool showDeleteLog() const { return showDeleteLog_; }

 private:
  void redraw();
  void runAction(const QString& key);
  // Reports only while this panel is still on screen.
  bool shown() const;

  Models vm_;
  bool showAppsLog_ = false;
  bool showDeleteLog_ = false;
  LoadingButton* appsButton_;
  LoadingButton* deleteRemainingButton_;
  LoadingButton* googleButton_;
  LoadingButton* deleteAllButton_;
  LoadingButton* readInfoButton_;
  LoadingButton* actionButton_;
  LoadingButton* fastbootInfoButton_;
  LoadingButton* wipeButton_;
  LoadingButton* recoveryButton_;
  QListWidget* appsLog_;
  QListWidget* deleteLog_;
  QListWidget* actionLog_;
};

}  // namespace mobiles
