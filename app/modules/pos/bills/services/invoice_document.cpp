/*
 * Finds an e-invoice's parts in its XML and reads the nature of a goods line. partsOf locates the
 * content first and then looks for the header beside it. firstInDocument is the walk both of them
 * use.
 */
#include "modules/pos/bills/services/invoice_document.h"

namespace InvoiceDocument {

QDomElement firstInDocument(const QDomDocument& doc, const char* name) {
  // What elementsByTagName(name).at(0) gives, without listing every match of a large file.
  const QString wanted = QLatin1String(name);
  QDomElement element = doc.documentElement();
  // This is a depth-first walk in document order that starts at the root element.
  while (!element.isNull()) {
    if (element.tagName() == wanted) return element;
    QDomElement next = element.firstChildElement();
    if (next.isNull()) {
      // No child: the next sibling of this element or of its nearest ancestor that has one.
      for (QDomElement up = element; !up.isNull() && next.isNull(); up = up.parentNode().toElement())
        next = up.nextSiblingElement();
    }
    element = next;
  }
  return {};
}

Parts partsOf(const QDomDocument& doc) {
  Parts parts;
  parts.content = firstInDocument(doc, "NDHDon");
  const QDomElement data = parts.content.parentNode().toElement();
  if (!data.isNull() && data.tagName() == QLatin1String("DLHDon"))
    parts.header = data.firstChildElement(QStringLiteral("TTChung"));
  // This is also taken when there is no content at all, because the null content's parent is then
  // null too.
  if (parts.header.isNull()) parts.header = firstInDocument(doc, "TTChung");
  return parts;
}

LineNature natureOfText(const QString& text) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  // "3" gives Discount; "7", "" or "x" give Goods.
  if (ok && value >= int(LineNature::Goods) && value <= int(LineNature::Note)) return LineNature(value);
  return LineNature::Goods;
}

LineNature natureOf(const QDomElement& item) {
  const QDomElement nature = item.firstChildElement(QStringLiteral("TChat"));
  return nature.isNull() ? LineNature::Goods : natureOfText(nature.text());
}

}  // namespace InvoiceDocument
