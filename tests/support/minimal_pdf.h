#pragma once

// A small valid PDF written by hand, for the PDF invoice reader's tests and benchmark:
// `pages` pages whose content stream is `pageText(page)` in Helvetica (/F1). `extra` goes
// in as one more object; `size`, when positive, replaces the object count of the
// cross-reference table and trailer (a damaged file).

#include <QByteArray>
#include <QList>
#include <functional>

namespace MinimalPdf {

inline QByteArray build(int pages, const std::function<QByteArray(int page)>& pageText,
                        const QByteArray& extra = {}, qint64 size = 0) {
  QByteArray out = "%PDF-1.4\n";
  QList<qint64> offsets;
  const auto object = [&](const QByteArray& body) {
    offsets << out.size();
    out += QByteArray::number(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
  };
  QByteArray kids;
  for (int p = 0; p < pages; ++p) kids += QByteArray::number(4 + 2 * p) + " 0 R ";
  object("<< /Type /Catalog /Pages 2 0 R >>");
  object("<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages) + " >>");
  object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  for (int p = 0; p < pages; ++p) {
    object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 3 0 R >> >> /Contents " +
           QByteArray::number(5 + 2 * p) + " 0 R >>");
    const QByteArray text = pageText(p);
    object("<< /Length " + QByteArray::number(text.size()) + " >>\nstream\n" + text + "\nendstream");
  }
  if (!extra.isEmpty()) object(extra);
  const QByteArray count = QByteArray::number(size > 0 ? size : offsets.size() + 1);
  const qint64 xref = out.size();
  out += "xref\n0 " + count + "\n0000000000 65535 f \n";
  for (qint64 at : offsets) out += QByteArray::number(at).rightJustified(10, '0') + " 00000 n \n";
  out += "trailer\n<< /Size " + count + " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
  return out;
}

}  // namespace MinimalPdf
