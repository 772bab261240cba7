#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <functional>

#include "config/json.h"

class QDialog;
class QWidget;

namespace mobiles {

// The controls whose result is reported in the outcome snack bar.
enum class OutcomeControl { DeleteRemaining, DeleteAll, Wipe, Recovery, Action };

struct Outcome {
  QString text;
  QColor color;
  int durationMs;
};

// The outcome snack bar of a control: the last line of the returned log (or the
// control's fallback when the log is empty), its colour and display time.
Outcome outcomeOf(OutcomeControl control, const QStringList& logs);
// Shows it above the window of `context` when the screen part is still shown.
void showOutcome(QWidget* context, OutcomeControl control, const QStringList& logs);
// The floating snack bar with its own colour and time, when `context` is still shown.
void showFloatingSnack(QWidget* context, const QString& text, const QColor& color, int durationMs);

// "📱 Thông Tin Thiết Bị": one "name: value" line per entry, in the map's order.
QDialog* showDeviceInfoDialog(QWidget* context, const Json& info, const QString& closeText);
// The bootloader variables: one row per entry with a copy button.
QDialog* showBootloaderDialog(QWidget* context, const Json& info);
// "Xác nhận Wipe": calls `onConfirmed` only when "Đồng ý xóa" is pressed.
QDialog* showWipeConfirmation(QWidget* context, std::function<void()> onConfirmed);

// A value of device information as text.
QString infoText(const Json& value);

}  // namespace mobiles
