#pragma once

#include <QDomDocument>
#include <QDomElement>

// Where the parts of an e-invoice stand in its XML document, shared by the file import
// and the portal import.
namespace InvoiceDocument {

// The invoice's header (TTChung) and content (NDHDon). The content is the first NDHDon
// of the document. A file as the tax portal delivers it wraps the invoice in a message
// envelope whose own header comes first and carries no series, number or date:
// the invoice's header is the TTChung of the DLHDon that holds the content, and the first
// TTChung anywhere is taken only when there is none there. Either is null when missing.
struct Parts {
  QDomElement header;
  QDomElement content;
};
Parts partsOf(const QDomDocument& doc);

// The first element of that exact name in document order; null when there is none.
QDomElement firstInDocument(const QDomDocument& doc, const char* name);

// What one goods line (HHDVu) is, from its TChat: goods unless it says otherwise.
enum class LineNature {
  Goods = 1,
  Promotion = 2,
  Discount = 3,  // a trade discount: an amount off the invoice, no goods
  Note = 4,      // text only
};
LineNature natureOf(const QDomElement& item);
// The same from the TChat text as written (null or unreadable: goods).
LineNature natureOfText(const QString& text);
// Whether a line of that nature moves goods (a product, a variant, stock).
inline bool carriesGoods(LineNature nature) {
  return nature == LineNature::Goods || nature == LineNature::Promotion;
}
// Whether a line is goods given free: a promotion whose amount (ThTien) is 0 or not
// stated. Providers write its price (DGia) as 0 or as the goods' list price; either way
// the shop paid nothing for it and the invoice charges nothing.
inline bool isGift(LineNature nature, double statedAmount) {
  return nature == LineNature::Promotion && statedAmount == 0;
}

}  // namespace InvoiceDocument
