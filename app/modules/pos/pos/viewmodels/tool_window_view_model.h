#pragma once

#include <QString>
#include <QStringList>
#include <stdexcept>

#include "config/async.h"
#include "config/view_model.h"

// A helper program that could not be copied out of the assets (asset missing, copy not
// writable). Thrown to the callers of the launcher, who turn it into their own message.
class HelperCopyError : public std::runtime_error {
 public:
  explicit HelperCopyError(const QString& message) : std::runtime_error(message.toStdString()) {}
  QString text() const { return QString::fromStdString(what()); }
};

// Launchers of the two helper programs that ship among the assets: the signing helper
// (signs a hash with the user's USB signature token) and the tax helper program. Each
// caller creates a fresh one for a single use.
//
// The helpers run from copies in the user's private temporary folder, never from the
// shared /tmp, where another account could plant a program under the copy's name.
class ToolWindowViewModel : public ViewModel {
  Q_OBJECT
 public:
  // Signed when the caller has no hash of its own (a test of the token): the Base64 of
  // a fixed 20-byte value.
  static constexpr auto kTestDigest = "nGNYZai7qj2hDKzhlAnbUk0Yyjw=";

  explicit ToolWindowViewModel(QObject* parent = nullptr) : ViewModel(parent) {}
  // Kills a signing helper that still runs; its result is then "usb_token_failed".
  ~ToolWindowViewModel() override;

  // The signing helper's output lines, trimmed and without empty ones, in arrival order:
  // the last 500 of them, each cut at 2,000 characters, so a helper that prints without
  // end cannot take the program's memory.
  QStringList logs;

  // A signing helper still running after this long is killed and the signing fails.
  static constexpr int kSigningTimeLimitMs = 120000;
  // Tests shorten it; 0 restores the default.
  static void setSigningTimeLimitMs(int ms);

  // Path of the tax helper program's copy, "tax_tool.exe" in the temporary folder.
  // Throws HelperCopyError.
  QString pathToExeFolderAssets();
  // Path of the signing helper's copy, "signhash/usbtoken1.exe" in the temporary
  // folder. Throws HelperCopyError.
  QString prepareAdbFolder();

  // Signs `hash` (kTestDigest when empty) with the signing helper, started with exactly
  // the arguments "--hash=<hash>" and "--appkey=<helper_app_key>". Results:
  // (true, "usb_token_done", signature) when the helper exits with 0 and the last
  // non-empty line of its whole output is Base64; (false, "usb_token_failed") for any
  // other ending, including a helper killed at the time limit; (false, "usb_token_start_failed") when it cannot be started or the
  // application key is not set (the missing-setting text as catchError).
  // Throws HelperCopyError before starting anything when the copy fails.
  NotifyFuture UsbTokenSign(const QString& hash = {});

 private:
  class SigningRun;
};
