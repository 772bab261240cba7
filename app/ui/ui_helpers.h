#pragma once

#include <QColor>
#include <QFuture>
#include <QString>
#include <QWidget>
#include <functional>

#include "config/notify_back.h"
#include "ui/app_icons.h"

// The colour and icon of a record status (badge of a sale, type of a stock-history row).
struct StatusInfo {
  QColor color;
  AppIcon icon;
};

// Shared screen helpers. Every text shown goes through `translateOrRaw`: a translation
// key is translated, any other text is shown as it is.
class UIHelpers {
 public:
  UIHelpers() = delete;

  // Shows an operation's result at the bottom of the window of `context`: the message,
  // and `catchError` (untranslated) on a second line when not empty. Earlier snack bars
  // are removed first. Nothing is shown when `context` is gone or its page was closed.
  static void showSnackBar(QWidget* context, bool status, const QString& message, const QString& catchError = {});
  static void showSnackBar(QWidget* context, const NotifyBack& result) {
    showSnackBar(context, result.status, result.message, result.catchError);
  }
  // A plain notice (neither success nor failure, dark, no icon) shown for `durationMs`
  // as a floating bar (after the bar on screen, if any); the text is shown as given.
  // Nothing is shown when `context` is gone or its page was closed.
  static void showPlainSnackBar(QWidget* context, const QString& text, int durationMs);
  // The text a snack bar shows for these values.
  static QString snackBarText(const QString& message, const QString& catchError);

  // Asks a yes/no question in a modal dialog; the future gives true only for "yes"
  // (closing the dialog in any other way counts as no).
  static QFuture<bool> showConfirmDialog(QWidget* context, const QString& content, const QString& title);
  // The same with the translation keys of its two buttons, e.g. "cancel" and "agree"
  // (object names "confirmNo" and "confirmYes" whatever their text).
  static QFuture<bool> showConfirmDialog(QWidget* context, const QString& content, const QString& title,
                                         const QString& noKey, const QString& yesKey);

  // Runs `work` (while `context` lives) once the window has turned after the current
  // one: the screen just built is painted and input is handled first. A timer, not a
  // queued call: queued calls run back to back with the first paint, in one turn.
  static void afterThisTurn(QObject* context, std::function<void()> work);

  // A small busy indicator with an optional message, for a screen's body.
  static QWidget* loadingIndicator(const QString& message = {}, QWidget* parent = nullptr);

  // Exact comparison: "Paid" is not "paid".
  static StatusInfo getStatusInfo(const QString& status);
};
