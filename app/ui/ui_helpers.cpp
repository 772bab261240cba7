/*
 * Implements the shared screen helpers. The snack-bar wrappers check that the context is still
 * mounted before passing the text to SnackBar. The yes/no dialog delivers its answer through a
 * future backed by a shared QPromise. The rest are a busy-indicator box, a fixed table from status
 * to colour and icon, and a short timer deferral of work.
 */
#include "ui/ui_helpers.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPromise>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

#include "config/translations.h"
#include "ui/busy_indicator.h"
#include "ui/navigator.h"
#include "ui/snack_bar.h"

namespace {
const QColor kBlueGrey(0x60, 0x7d, 0x8b);
}

// For example, message "saved" with catchError "timeout" gives the translation of "saved", a
// newline, then "timeout" as it is.
QString UIHelpers::snackBarText(const QString& message, const QString& catchError) {
  QString text = translateOrRaw(message);
  if (!catchError.isEmpty()) text += QLatin1Char('\n') + catchError;
  return text;
}

void UIHelpers::showSnackBar(QWidget* context, bool status, const QString& message, const QString& catchError) {
  if (!Navigator::isMounted(context)) return;
  // The bar goes to the top-level window of context, so it spans the whole window rather than the
  // calling widget.
  SnackBar::show(context->window(), status, snackBarText(message, catchError));
}

void UIHelpers::showPlainSnackBar(QWidget* context, const QString& text, int durationMs) {
  if (!Navigator::isMounted(context)) return;
  // Unlike showSnackBar, the text is not passed through translateOrRaw.
  SnackBar::showPlain(context->window(), text, durationMs);
}

QFuture<bool> UIHelpers::showConfirmDialog(QWidget* context, const QString& content, const QString& title) {
  return showConfirmDialog(context, content, title, QStringLiteral("no"), QStringLiteral("yes"));
}

QFuture<bool> UIHelpers::showConfirmDialog(QWidget* context, const QString& content, const QString& title,
                                           const QString& noKey, const QString& yesKey) {
  // Both the finished and destroyed handlers hold the shared promise, so it lives while either
  // connection can still fire; start() runs before the future is handed out.
  auto promise = std::make_shared<QPromise<bool>>();
  QFuture<bool> future = promise->future();
  promise->start();

  // With a null context the dialog has no parent window.
  auto* dialog = new QDialog(context ? context->window() : nullptr);
  dialog->setObjectName(QStringLiteral("confirmDialog"));
  dialog->setWindowTitle(translateOrRaw(title));
  dialog->setModal(true);
  // Closing the dialog deletes it, which emits destroyed; by then the finished handler has already
  // answered, so the destroyed handler adds nothing.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(dialog);
  layout->setContentsMargins(24, 20, 24, 16);
  layout->setSpacing(16);

  auto* titleRow = new QHBoxLayout;
  titleRow->setSpacing(8);
  auto* icon = new QLabel(dialog);
  icon->setPixmap(AppIcons::pixmap(AppIcon::Question, QColor(0x21, 0x96, 0xf3), 24));
  titleRow->addWidget(icon);
  auto* titleLabel = new QLabel(translateOrRaw(title), dialog);
  titleLabel->setObjectName(QStringLiteral("confirmTitle"));
  titleLabel->setWordWrap(true);
  QFont bold = titleLabel->font();
  bold.setPointSizeF(bold.pointSizeF() * 1.2);
  bold.setBold(true);
  titleLabel->setFont(bold);
  titleRow->addWidget(titleLabel, 1);
  layout->addLayout(titleRow);

  auto* body = new QLabel(translateOrRaw(content), dialog);
  body->setObjectName(QStringLiteral("confirmContent"));
  body->setWordWrap(true);
  layout->addWidget(body);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* no = new QPushButton(translateOrRaw(noKey), dialog);
  no->setObjectName(QStringLiteral("confirmNo"));
  no->setFlat(true);
  // Neither button is auto-default, so Enter presses neither; Escape rejects the dialog and so
  // answers no.
  no->setAutoDefault(false);
  auto* yes = new QPushButton(translateOrRaw(yesKey), dialog);
  yes->setObjectName(QStringLiteral("confirmYes"));
  yes->setAutoDefault(false);
  buttons->addWidget(no);
  buttons->addWidget(yes);
  layout->addLayout(buttons);

  QObject::connect(no, &QPushButton::clicked, dialog, &QDialog::reject);
  QObject::connect(yes, &QPushButton::clicked, dialog, &QDialog::accept);
  // finished is emitted for accept, reject and close alike; only Accepted yields true.
  QObject::connect(dialog, &QDialog::finished, dialog, [promise](int code) {
    promise->addResult(code == QDialog::Accepted);
    promise->finish();
  });
  // A dialog destroyed without an answer (its window closed) still answers no.
  QObject::connect(dialog, &QObject::destroyed, [promise] {
    // The check keeps a second result from being added after finished has already answered.
    if (!promise->future().isFinished()) {
      promise->addResult(false);
      promise->finish();
    }
  });
  // open() returns at once with the dialog window-modal; the caller waits on the future, not on a
  // nested event loop.
  dialog->open();
  return future;
}

QWidget* UIHelpers::loadingIndicator(const QString& message, QWidget* parent) {
  auto* box = new QWidget(parent);
  box->setObjectName(QStringLiteral("loadingIndicator"));
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(12);
  row->addWidget(new BusyIndicator(20, 2, kBlueGrey, box));
  if (!message.isEmpty()) {
    auto* label = new QLabel(translateOrRaw(message), box);
    label->setStyleSheet(QStringLiteral("color: #607d8b; font-size: 14pt;"));
    row->addWidget(label);
  }
  // Maximum policy keeps the box from growing past its size hint, so a layout places it instead of
  // stretching it.
  box->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
  return box;
}

StatusInfo UIHelpers::getStatusInfo(const QString& status) {
  const QColor green(0x4c, 0xaf, 0x50), red(0xf4, 0x43, 0x36);
  if (status == QLatin1String("paid") || status == QLatin1String("publish")) return {green, AppIcon::CheckCircle};
  if (status == QLatin1String("returned")) return {QColor(0xff, 0x98, 0x00), AppIcon::Hand};
  if (status == QLatin1String("draft")) return {QColor(0xff, 0xc1, 0x07), AppIcon::NotePencil};
  if (status == QLatin1String("locked")) return {QColor(0x9e, 0x9e, 0x9e), AppIcon::Lock};
  if (status == QLatin1String("sent")) return {QColor(0x21, 0x96, 0xf3), AppIcon::Send};
  if (status == QLatin1String("in")) return {green, AppIcon::ArrowDown};
  if (status == QLatin1String("out")) return {red, AppIcon::ArrowUp};
  if (status == QLatin1String("credit")) return {red, AppIcon::Money};
  // Any other status, the empty one included, falls to red with the error icon.
  return {red, AppIcon::Error};
}

void UIHelpers::afterThisTurn(QObject* context, std::function<void()> work) {
  // The timer is bound to context, so the work is dropped if context is destroyed before it fires.
  QTimer::singleShot(1, context, std::move(work));
}
