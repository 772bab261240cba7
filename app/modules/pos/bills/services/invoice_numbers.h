#pragma once

#include <QString>
#include <optional>

// Numbers read from e-invoice files. An invoice is outside input: "inf", "nan" or a
// number past the range of a double must not reach a stored total, and a quantity must
// fit the whole-number columns of sale lines and stock rows.
namespace InvoiceNumbers {

// An amount or a rate, read leniently ("." as decimal point, blanks around it allowed).
// A text that is no number, and one whose number is not finite, reads as 0.
double amount(const QString& text);

enum class Fraction {
  Refuse,     // only a whole number is a quantity ("3" or "3.0")
  WholePart,  // a fraction is cut to its whole part (2.5 gives 2)
};
// A goods line's quantity. A text that is no number at all reads as 0; a number that is
// not finite, does not fit a line quantity or (with Fraction::Refuse) has a fraction
// gives nullopt, and the invoice is refused.
std::optional<int> quantity(const QString& text, Fraction fraction);

// The message that refuses an invoice for the quantity `text` of its line `line`.
QString badQuantityMessage(int line, const QString& name, const QString& text);

}  // namespace InvoiceNumbers
