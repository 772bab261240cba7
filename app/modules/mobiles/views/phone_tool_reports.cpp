/*
 * Provides the shared reporting helpers of the phone tools: outcome snack bars and three modal
 * dialogs. outcomeOf turns a control's log into text, colour and display time; showOutcome hands
 * that to showFloatingSnack, which posts only while the context is still mounted. Every dialog is
 * made by newDialog, which parents it to the context's window, makes it modal and deletes it on
 * close. Each dialog is shown with open(), so the call returns at once with the dialog pointer.
 * infoText turns each JSON value into the text the dialogs display.
 */
#include "modules/mobiles/views/phone_tool_reports.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/translations.h"
#include "ui/app_icons.h"
#include "ui/navigator.h"
#include "ui/snack_bar.h"

namespace mobiles {

namespace {
const QColor kGreen(0x43, 0xa0, 0x47);
const QColor kRed(0xe5, 0x39, 0x35);
const QColor kBlue(0x1e, 0x88, 0xe5);
const QString kNoAnswer = QStringLiteral("Không có phản hồi.");

QDialog* newDialog(QWidget* context, const QString& title) {
  // Parenting to the top-level window centres the dialog over it and ties its lifetime to that
  // window; a null context gives a dialog with no parent.
  auto* dialog = new QDialog(context ? context->window() : nullptr);
  dialog->setWindowTitle(title);
  dialog->setModal(true);
  // The dialog frees itself once closed, so a returned pointer must not be used after it is
  // closed.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  return dialog;
}

QLabel* titleLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QStringLiteral("dialogTitle"));
  QFont f = label->font();
  f.setBold(true);
  f.setPixelSize(18);
  label->setFont(f);
  return label;
}

QHBoxLayout* closeRow(QDialog* dialog, const QString& text) {
  auto* row = new QHBoxLayout;
  row->addStretch();
  auto* close = new QPushButton(text, dialog);
  close->setObjectName(QStringLiteral("closeButton"));
  close->setFlat(true);
  // Accepting closes the dialog, which also deletes it.
  QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::accept);
  row->addWidget(close);
  return row;
}
}  // namespace

QString infoText(const Json& value) {
  // Strings are shown without JSON quotes and null as the word null; numbers, booleans, arrays and
  // objects use their dump() text, so true becomes "true" and [1,2] becomes "[1,2]".
  if (value.is_string()) return QString::fromStdString(value.get<std::string>());
  if (value.is_null()) return QStringLiteral("null");
  return QString::fromStdString(value.dump());
}

Outcome outcomeOf(OutcomeControl control, const QStringList& logs) {
  // Only the last log line is judged; an empty log gives "Error" for the action and kNoAnswer for
  // the others.
  const QString fallback = control == OutcomeControl::Action ? QStringLiteral("Error") : kNoAnswer;
  const QString text = logs.isEmpty() ? fallback : logs.last();
  // The success mark may be anywhere in the line.
  const bool done = text.contains(QStringLiteral("✅"));
  switch (control) {
    // An empty log gives "Error", which has neither marker, so it shows red for 4 s.
    case OutcomeControl::Action:
      // The action script's verdict line, or our own "✅ Thành công!" after it.
      return {text, text.contains(QLatin1String("status:true")) || text.startsWith(QStringLiteral("✅")) ? kGreen : kRed,
              4000};
    // Recovery success shows blue, not green, for 2 s.
    case OutcomeControl::Recovery:
      return {text, done ? kBlue : kRed, 2000};
    case OutcomeControl::DeleteRemaining:
    case OutcomeControl::DeleteAll:
    case OutcomeControl::Wipe:
      // For example, logs {"start", "✅ done"} give "✅ done" in green for 3 s, and an empty log
      // gives kNoAnswer in red.
      return {text, done ? kGreen : kRed, 3000};
  }
  // Reached only when control holds a value outside the enum.
  return {text, kRed, 3000};
}

void showFloatingSnack(QWidget* context, const QString& text, const QColor& color, int durationMs) {
  // Results that arrive after the user has left the screen are dropped without a message.
  if (!context || !Navigator::isMounted(context)) return;
  SnackBar::showFloating(context->window(), color, text, durationMs);
}

void showOutcome(QWidget* context, OutcomeControl control, const QStringList& logs) {
  const Outcome o = outcomeOf(control, logs);
  showFloatingSnack(context, o.text, o.color, o.durationMs);
}

QDialog* showDeviceInfoDialog(QWidget* context, const Json& info, const QString& closeText) {
  QDialog* dialog = newDialog(context, QStringLiteral("📱 Thông Tin Thiết Bị"));
  dialog->setObjectName(QStringLiteral("deviceInfoDialog"));
  dialog->setMinimumWidth(460);
  auto* layout = new QVBoxLayout(dialog);
  layout->setContentsMargins(24, 20, 24, 12);
  layout->addWidget(titleLabel(QStringLiteral("📱 Thông Tin Thiết Bị"), dialog));
  auto* scroll = new QScrollArea(dialog);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* body = new QWidget(scroll);
  auto* lines = new QVBoxLayout(body);
  lines->setContentsMargins(0, 8, 0, 8);
  // Info that is not an object gives an empty list, with only the title and the close button.
  if (info.is_object())
    for (auto it = info.begin(); it != info.end(); ++it) {
      auto* line = new QLabel(QString::fromStdString(it.key()) + QStringLiteral(": ") + infoText(it.value()), body);
      line->setObjectName(QStringLiteral("infoLine"));
      line->setWordWrap(true);
      line->setTextInteractionFlags(Qt::TextSelectableByMouse);
      lines->addWidget(line);
    }
  lines->addStretch();
  scroll->setWidget(body);
  layout->addWidget(scroll, 1);
  layout->addLayout(closeRow(dialog, closeText));
  // The height grows 26 px per entry: 5 entries give 140 + 130 = 270; from 17 entries (582) it is
  // capped at 560, and the rest scrolls.
  dialog->resize(520, qMin(560, 140 + 26 * int(info.size())));
  dialog->open();
  return dialog;
}

QDialog* showBootloaderDialog(QWidget* context, const Json& info) {
  QDialog* dialog = newDialog(context, translate(QStringLiteral("read_info")));
  dialog->setObjectName(QStringLiteral("bootloaderDialog"));
  auto* layout = new QVBoxLayout(dialog);
  layout->setContentsMargins(24, 20, 24, 12);
  auto* title = new QHBoxLayout;
  auto* icon = new QLabel(dialog);
  icon->setPixmap(AppIcons::pixmap(AppIcon::Info, QColor(0x21, 0x96, 0xf3), 24));
  title->addWidget(icon);
  title->addWidget(titleLabel(translate(QStringLiteral("read_info")), dialog), 1);
  layout->addLayout(title);
  auto* divider = new QFrame(dialog);
  divider->setFrameShape(QFrame::HLine);
  layout->addWidget(divider);
  auto* scroll = new QScrollArea(dialog);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  // The list area keeps 500 × 400 whatever the number of entries; longer lists scroll.
  scroll->setFixedSize(500, 400);
  auto* body = new QWidget(scroll);
  auto* rows = new QVBoxLayout(body);
  rows->setContentsMargins(0, 0, 8, 0);
  rows->setSpacing(4);
  // Puts a thin divider between rows but not above the first row.
  bool first = true;
  for (auto it = info.begin(); it != info.end(); ++it) {
    if (!first) {
      auto* thin = new QFrame(body);
      thin->setFrameShape(QFrame::HLine);
      thin->setStyleSheet(QStringLiteral("color: #e0e0e0;"));
      rows->addWidget(thin);
    }
    first = false;
    const QString name = QString::fromStdString(it.key());
    const QString value = infoText(it.value());
    auto* row = new QHBoxLayout;
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* nameLabel = new QLabel(name, body);
    QFont bold = nameLabel->font();
    bold.setBold(true);
    bold.setPixelSize(13);
    nameLabel->setFont(bold);
    auto* valueLabel = new QLabel(value, body);
    QFont small = valueLabel->font();
    small.setPixelSize(12);
    valueLabel->setFont(small);
    valueLabel->setWordWrap(true);
    valueLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    texts->addWidget(nameLabel);
    texts->addWidget(valueLabel);
    row->addLayout(texts, 1);
    auto* copy = new QToolButton(body);
    copy->setObjectName(QStringLiteral("copyButton"));
    copy->setIcon(AppIcons::icon(AppIcon::Copy));
    copy->setAutoRaise(true);
    // Name and value are captured by value because the loop's locals are gone when the button is
    // clicked; the button as context drops the connection when the button is destroyed.
    QObject::connect(copy, &QToolButton::clicked, copy, [name, value] {
      QApplication::clipboard()->setText(name + QStringLiteral(": ") + value);
    });
    row->addWidget(copy);
    rows->addLayout(row);
  }
  rows->addStretch();
  scroll->setWidget(body);
  layout->addWidget(scroll);
  layout->addLayout(closeRow(dialog, translate(QStringLiteral("close"))));
  dialog->open();
  return dialog;
}

QDialog* showWipeConfirmation(QWidget* context, std::function<void()> onConfirmed) {
  QDialog* dialog = newDialog(context, QStringLiteral("Xác nhận Wipe"));
  dialog->setObjectName(QStringLiteral("wipeDialog"));
  auto* layout = new QVBoxLayout(dialog);
  layout->setContentsMargins(24, 20, 24, 12);
  layout->setSpacing(16);
  layout->addWidget(titleLabel(QStringLiteral("Xác nhận Wipe"), dialog));
  auto* text = new QLabel(
      QStringLiteral("Lệnh 'fastboot -w' sẽ xóa sạch dữ liệu người dùng. Bạn có chắc chắn không?"), dialog);
  text->setWordWrap(true);
  layout->addWidget(text);
  auto* row = new QHBoxLayout;
  row->addStretch();
  auto* cancel = new QPushButton(QStringLiteral("Hủy"), dialog);
  cancel->setObjectName(QStringLiteral("cancelButton"));
  cancel->setFlat(true);
  // Neither button is auto-default, so Enter doesn't press either one as the dialog's default
  // button.
  cancel->setAutoDefault(false);
  auto* wipe = new QPushButton(QStringLiteral("Đồng ý xóa"), dialog);
  wipe->setObjectName(QStringLiteral("wipeButton"));
  wipe->setAutoDefault(false);
  wipe->setStyleSheet(QStringLiteral("color: #e53935; font-weight: bold;"));
  row->addWidget(cancel);
  row->addWidget(wipe);
  layout->addLayout(row);
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  QObject::connect(wipe, &QPushButton::clicked, dialog, &QDialog::accept);
  // Only the wipe button counts as yes; Escape, the close box or a click elsewhere is no.
  QObject::connect(dialog, &QDialog::accepted, dialog, [onConfirmed = std::move(onConfirmed)] { onConfirmed(); });
  // Fixed width, with the height that the wrapped text needs.
  dialog->resize(420, dialog->sizeHint().height());
  dialog->open();
  return dialog;
}

}  // namespace mobiles
