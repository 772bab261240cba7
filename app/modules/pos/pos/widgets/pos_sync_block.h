#pragma once

#include <QPointer>
#include <QWidget>

namespace pos {
class ApiLoadViewModel;
}
class LoadingButton;
class QLabel;
class QVBoxLayout;

// The POS back-end's login and sync buttons, watching one ApiLoadViewModel: a small busy
// indicator while the login state is checked, the login button while logged out, else
// the download ("sys") and upload buttons side by side. A button is busy and disabled
// while its operation runs (the upload also while a download stores its answer), with
// the count of records stored under them meanwhile; its result is shown in a snack bar
// while the block is shown.
// The tile panel and the hub each have one; they differ only in their labels (`Look`).
class PosSyncBlock : public QWidget {
  Q_OBJECT
 public:
  enum class Look {
    Panel,  // login with icon and "..." while busy; upload labelled "upload_to_serve"
    Hub,    // login without icon; upload labelled "backup"
  };
  PosSyncBlock(pos::ApiLoadViewModel* viewModel, Look look, QWidget* parent = nullptr);

  void redraw();

 private:
  enum class Shown { None, Checking, Login, Sync };
  void build(Shown shown);
  void showResult(const class NotifyBack& result);

  QPointer<pos::ApiLoadViewModel> vm_;
  Look look_;
  Shown shown_ = Shown::None;
  QVBoxLayout* layout_;
  QWidget* content_ = nullptr;
  LoadingButton* login_ = nullptr;
  LoadingButton* download_ = nullptr;
  LoadingButton* upload_ = nullptr;
  QLabel* progress_ = nullptr;  // records stored so far while a download stores
};
