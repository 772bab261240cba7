#pragma once

#include <QPointer>
#include <QWidget>

namespace pos {
class ApiLoadViewModel;
}
class PosSyncBlock;
class QVBoxLayout;

// The POS hub's tile panel: one tile per module screen and the backup tile, and while
// the POS back-end is used (`posOnline`) its login and sync block, which watches the
// ApiLoadViewModel of the route around the panel. The till embeds it beside the sale.
// No state of its own: the backup sheet builds a fresh document for each entry.
class PosActionPanel : public QWidget {
  Q_OBJECT
 public:
  PosActionPanel(bool posOnline, QString companyName, QWidget* parent = nullptr);

  bool posOnline() const { return posOnline_; }
  QString companyName() const { return companyName_; }

  // Opens the backup and restore sheet over `context`'s window; `companyName` names the
  // saved file.
  static void _showBackupOptions(QWidget* context, const QString& companyName);
  // The file step of the restore: the open dialog, the restore, its result and, two
  // seconds later, the in-place restart (after success and failure alike).
  static void pickAndRestore(QWidget* context);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void attachSyncBlock();

  bool posOnline_;
  QString companyName_;
  QVBoxLayout* layout_;
  PosSyncBlock* syncBlock_ = nullptr;
};
