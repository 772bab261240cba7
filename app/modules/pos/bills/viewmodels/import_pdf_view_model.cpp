#include "modules/pos/bills/viewmodels/import_pdf_view_model.h"

#include <QDebug>
#include <QFile>
#include <QRectF>
#include <poppler-qt6.h>

#include "config/app_setting_helper.h"
#include "modules/pos/bills/services/helper_pos_bill.h"

NotifyBack ImportPdfViewModel::selectFile(const FilePicker& pick) {
  safeNotify();
  const std::optional<QString> path = pick ? pick() : std::nullopt;
  NotifyBack result;
  if (!path) {
    result = NotifyBack::fail(QStringLiteral("not_support"));
  } else if (path->isEmpty()) {
    result = NotifyBack::fail(QStringLiteral("no_file_selected"));
  } else {
    qDebug().noquote() << "PDF: " + *path;
    result = viewPdf(*path);
  }
  safeNotify();
  return result;
}

std::optional<QString> ImportPdfViewModel::extractPdfText(const QString& path, QString* error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    if (error) *error = file.errorString();
    return std::nullopt;
  }
  return extractPdfText(file.readAll(), error);
}

std::optional<QString> ImportPdfViewModel::extractPdfText(const QByteArray& bytes, QString* error) {
  const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(bytes);
  if (!document) {
    if (error) *error = QStringLiteral("Tệp không phải PDF");
    return std::nullopt;
  }
  if (document->isLocked()) {
    if (error) *error = QStringLiteral("Tệp PDF có mật khẩu");
    return std::nullopt;
  }
  QString text;
  for (int i = 0; i < document->numPages(); ++i) {
    const std::unique_ptr<Poppler::Page> page = document->page(i);
    if (!page) continue;
    if (i > 0) text += QLatin1Char('\n');
    text += page->text(QRectF());
  }
  // A decomposed accent would keep "Địa chỉ" from matching the keyword as we write it.
  return text.normalized(QString::NormalizationForm_C);
}

NotifyBack ImportPdfViewModel::viewPdf(const QString& path) {
  QString error;
  const std::optional<QString> text = extractPdfText(path, &error);
  if (!text) return NotifyBack::fail(QStringLiteral("Không đọc được tệp hóa đơn PDF"), error);
  qDebug().noquote() << *text;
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
  return NotifyBack::ok(QStringLiteral("OK"), path);
}
