#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Limits of the PDF invoice reading. An invoice is a page or two of text; a file that
// needs more is not read at all, because the PDF library has no way to stop half-way:
// it builds the whole cross-reference table when it opens a file (a bogus table of ten
// million entries costs seconds and hundreds of MB) and inflates every content stream of
// a page it reads (a 1 MB file can inflate to hundreds of MB).
namespace PdfBudget {

constexpr qint64 kMaxFileBytes = 10 * 1024 * 1024;
// Objects the cross-reference table may announce (an invoice has a few hundred).
constexpr qint64 kMaxObjects = 100000;
// Bytes all compressed streams of the file may inflate to, together.
constexpr qint64 kMaxInflatedBytes = 32 * 1024 * 1024;
constexpr int kMaxPages = 20;
constexpr qsizetype kMaxTextChars = 2 * 1024 * 1024;

// The reason the file is beyond the budget, checked on the raw bytes before the PDF
// library sees them: its size, the object count its trailers and cross-reference
// sections announce, and what its Flate streams inflate to (counted, not kept, and
// stopped at the limit). nullopt when it fits.
std::optional<QString> checkBytes(const QByteArray& bytes);
// The reason for a file over kMaxFileBytes.
QString fileTooBig();

}  // namespace PdfBudget
