#pragma once

// Reads a written PDF back for tests with poppler's command-line tools: the text of each
// page (NFC, so a decomposed accent compares equal) and the fonts it embeds.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace PdfText {

inline QString run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// One text per page, in reading order.
inline QStringList pages(const QString& path) {
  QStringList out = run(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path,
                                                      QStringLiteral("-")})
                        .normalized(QString::NormalizationForm_C)
                        .split(QLatin1Char('\f'));
  if (!out.isEmpty() && out.last().trimmed().isEmpty()) out.removeLast();
  return out;
}

inline QString text(const QString& path) { return pages(path).join(QLatin1Char('\n')); }

// The rows of `pdffonts` below its two heading lines: name, type, encoding, emb, sub, ...
inline QStringList fonts(const QString& path) {
  QStringList lines = run(QStringLiteral("pdffonts"), {path}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  return lines.mid(2);
}

}  // namespace PdfText
