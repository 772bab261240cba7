#include "modules/pos/bills/services/pdf_budget.h"

#include <zlib.h>

#include <QByteArrayView>
#include <algorithm>
#include <limits>

namespace PdfBudget {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\0'; }

// The whole number written at `from` after blanks; -1 when there is none, and a number
// of more digits than any count may have reads as past every limit.
qint64 numberAt(const QByteArray& bytes, qsizetype from) {
  qsizetype i = from;
  while (i < bytes.size() && isBlank(bytes[i])) ++i;
  qint64 value = -1;
  int digits = 0;
  for (; i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9'; ++i) {
    if (++digits > 15) return std::numeric_limits<qint64>::max();
    value = (value < 0 ? 0 : value * 10) + (bytes[i] - '0');
  }
  return value;
}

// The largest object count announced: every "/Size n" (trailers and cross-reference
// streams) and the entry count of every "xref" section's first subsection.
qint64 announcedObjects(const QByteArray& bytes) {
  qint64 most = 0;
  for (qsizetype at = bytes.indexOf("/Size"); at >= 0; at = bytes.indexOf("/Size", at + 5))
    most = std::max(most, numberAt(bytes, at + 5));
  for (qsizetype at = bytes.indexOf("xref"); at >= 0; at = bytes.indexOf("xref", at + 4)) {
    if (at > 0 && bytes[at - 1] == 't') continue;  // "startxref"
    qsizetype i = at + 4;
    const qint64 first = numberAt(bytes, i);
    if (first < 0) continue;
    while (i < bytes.size() && isBlank(bytes[i])) ++i;
    while (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9') ++i;
    most = std::max(most, numberAt(bytes, i));
  }
  return most;
}

// What the zlib data at `from` inflates to, counted up to `budget` (a little more means
// past it). Data that is not zlib counts what came out before the error.
qint64 inflatedSize(const QByteArray& bytes, qsizetype from, qint64 budget) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return 0;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData() + from));
  stream.avail_in = uInt(bytes.size() - from);
  static thread_local unsigned char sink[64 * 1024];
  qint64 total = 0;
  int status = Z_OK;
  while (status == Z_OK && total <= budget) {
    stream.next_out = sink;
    stream.avail_out = sizeof sink;
    status = inflate(&stream, Z_NO_FLUSH);
    total += qint64(sizeof sink - stream.avail_out);
    if (status == Z_BUF_ERROR && stream.avail_in == 0) break;
    if (status == Z_BUF_ERROR) status = Z_OK;  // output was full, go on
  }
  inflateEnd(&stream);
  return total;
}

}  // namespace

QString fileTooBig() { return QStringLiteral("Tệp PDF lớn hơn %1 MB").arg(kMaxFileBytes / (1024 * 1024)); }

std::optional<QString> checkBytes(const QByteArray& bytes) {
  if (bytes.size() > kMaxFileBytes) return fileTooBig();
  if (announcedObjects(bytes) > kMaxObjects)
    return QStringLiteral("Bảng tham chiếu của tệp PDF khai báo quá %1 đối tượng").arg(kMaxObjects);
  qint64 inflated = 0;
  for (qsizetype at = bytes.indexOf("stream"); at >= 0; at = bytes.indexOf("stream", at + 6)) {
    if (at >= 3 && QByteArrayView(bytes).sliced(at - 3, 3) == "end") continue;
    qsizetype data = at + 6;
    if (data < bytes.size() && bytes[data] == '\r') ++data;
    if (data < bytes.size() && bytes[data] == '\n') ++data;
    inflated += inflatedSize(bytes, data, kMaxInflatedBytes - inflated);
    if (inflated > kMaxInflatedBytes)
      return QStringLiteral("Nội dung nén của tệp PDF lớn hơn %1 MB").arg(kMaxInflatedBytes / (1024 * 1024));
  }
  return std::nullopt;
}

}  // namespace PdfBudget
