/*
 * Lets the user pick a PDF invoice, reads it on a worker thread and logs what it finds. selectFile
 * refuses a second start, calls the picker and hands the path to viewPdf in the thread pool. The
 * path overload of extractPdfText checks the file size, then passes the bytes to the byte
 * overload, which applies the PdfBudget limits page by page while Poppler extracts the text.
 * viewPdf then picks the tax code, address, invoice number and total out of that text and writes
 * them to the debug log only.
 */
#include "modules/pos/bills/viewmodels/import_pdf_view_model.h"
#include "config/async.h"

#include <QDebug>
#include <QFile>
#include <QRectF>
#include <poppler-qt6.h>

#include "config/app_setting_helper.h"
#include "modules/pos/bills/services/helper_pos_bill.h"
#include "modules/pos/bills/services/pdf_budget.h"
#include "modules/pos/bills/viewmodels/import_xml_view_model.h"

NotifyFuture ImportPdfViewModel::selectFile(const FilePicker& pick) {
  if (isLoading()) return readyNotify(NotifyBack::fail(ImportXmlViewModel::busyMessage()));
  safeNotify();
  const std::optional<QString> path = pick ? pick() : std::nullopt;
  if (!path || path->isEmpty()) {
    safeNotify();
    // An empty path means the picker was cancelled ("no_file_selected"); nullopt means no dialog
    // could be shown ("not_support").
    return readyNotify(NotifyBack::fail(path ? QStringLiteral("no_file_selected") : QStringLiteral("not_support")));
  }
  qDebug().noquote() << "PDF: " + *path;
  // The PDF library cannot be stopped half-way: the file is read on a worker, within the
  // budget checked before it starts.
  auto busy = std::make_shared<BusyGuard>(this);
  // The continuation captures the shared guard, so the guard lives until the worker's result has
  // come back. The result itself passes through unchanged.
  return Async::runInPool([file = *path] { return viewPdf(file); }).then(this, [busy](const NotifyBack& result) {
    return result;
  });
}

std::optional<QString> ImportPdfViewModel::extractPdfText(const QString& path, QString* error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    if (error) *error = file.errorString();
    return std::nullopt;
  }
  // The size is known before anything is read; one byte past it tells a file that grew.
  const auto tooBig = [&] {
    if (error) *error = PdfBudget::fileTooBig();
    return std::nullopt;
  };
  if (file.size() > PdfBudget::kMaxFileBytes) return tooBig();
  const QByteArray bytes = file.read(PdfBudget::kMaxFileBytes + 1);
  if (bytes.size() > PdfBudget::kMaxFileBytes) return tooBig();
  return extractPdfText(bytes, error);
}

std::optional<QString> ImportPdfViewModel::extractPdfText(const QByteArray& bytes, QString* error) {
  const auto refuse = [&](const QString& why) -> std::optional<QString> {
    if (error) *error = why;
    return std::nullopt;
  };
  // checkBytes returns a reason only when the bytes exceed the budget; that reason becomes the
  // refusal.
  if (const std::optional<QString> beyond = PdfBudget::checkBytes(bytes)) return refuse(*beyond);
  const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(bytes);
  if (!document) return refuse(QStringLiteral("Tệp không phải PDF"));
  if (document->isLocked()) return refuse(QStringLiteral("Tệp PDF có mật khẩu"));
  if (document->numPages() > PdfBudget::kMaxPages)
    return refuse(QStringLiteral("Tệp PDF có hơn %1 trang").arg(PdfBudget::kMaxPages));
  QString text;
  // The page count is capped by the check above, so this loop runs at most kMaxPages times.
  for (int i = 0; i < document->numPages(); ++i) {
    const std::unique_ptr<Poppler::Page> page = document->page(i);
    // A page Poppler cannot load adds no text.
    if (!page) continue;
    if (i > 0) text += QLatin1Char('\n');
    text += page->text(QRectF());
    // Checked after each page, so reading stops at the first page that pushes the text past the
    // cap.
    if (text.size() > PdfBudget::kMaxTextChars)
      return refuse(QStringLiteral("Chữ của tệp PDF dài quá %1 MB").arg(PdfBudget::kMaxTextChars / (1024 * 1024)));
  }
  // A decomposed accent would keep "Địa chỉ" from matching the keyword as we write it.
  return text.normalized(QString::NormalizationForm_C);
}

NotifyBack ImportPdfViewModel::viewPdf(const QString& path) {
  QString error;
  const std::optional<QString> text = extractPdfText(path, &error);
  if (!text) return NotifyBack::fail(QStringLiteral("Không đọc được tệp hóa đơn PDF"), error);
  qDebug().noquote() << *text;
  // A field that was not found is logged as the word "null".
  const auto shown = [](const std::optional<QString>& value) { return value ? *value : QStringLiteral("null"); };
  const auto taxCode = HelperPosBill::extractByKeyword(*text, {QStringLiteral("MST"), QStringLiteral("Mã số thuế")});
  const auto address = HelperPosBill::extractBetween(*text, {QStringLiteral("Địa chỉ"), QStringLiteral("ĐC")},
                                                     {QStringLiteral("Email")});
  const auto total = AppSettingHelper().convertString(*text);
  const auto number = HelperPosBill::extractByKeyword(
      *text, {QStringLiteral("Số hóa đơn"), QStringLiteral("Invoice No"), QStringLiteral("Số")});
  qDebug().noquote() << "MST: " + shown(taxCode);
  qDebug().noquote() << "diaChi: " + shown(address);
  qDebug().noquote() << "Invoice: " + shown(number);
  qDebug().noquote() << "Total: " + shown(total);
  // Succeeds whenever the text was read, even if no field matched.
  return NotifyBack::ok(QStringLiteral("OK"), path);
}
