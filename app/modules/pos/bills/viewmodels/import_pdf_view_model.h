#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "config/async.h"
#include "config/notify_back.h"
#include "config/view_model.h"

// The PDF invoice reading of the invoice list: the text of every page, and the tax code,
// address, invoice number and total picked out of it, go to the debug console. Nothing
// is stored.
class ImportPdfViewModel : public ViewModel {
  Q_OBJECT

 public:
  // The chosen path, an empty text when nothing was chosen, nullopt when no dialog could
  // be opened. The screen passes a file dialog for ".pdf".
  using FilePicker = std::function<std::optional<QString>()>;

  explicit ImportPdfViewModel(QObject* parent = nullptr) : ViewModel(parent) {}

  // "no_file_selected", "not_support", or the result of viewPdf, read on a worker while
  // the view model is busy. A second start while one runs is refused.
  NotifyFuture selectFile(const FilePicker& pick);
  // Success "OK" with the path as data; a file that cannot be read, is no PDF, is locked
  // or is beyond the reading's budget (PdfBudget) gives a failure with the reason.
  static NotifyBack viewPdf(const QString& path);
  // The text of all pages in page order, NFC; nullopt (and the reason in `error`) for a
  // file that cannot be read, is no PDF, is locked or is beyond the budget.
  static std::optional<QString> extractPdfText(const QString& path, QString* error = nullptr);
  static std::optional<QString> extractPdfText(const QByteArray& bytes, QString* error = nullptr);
};
