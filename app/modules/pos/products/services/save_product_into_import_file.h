#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

// Brings the goods lines of an imported electronic invoice into the catalogue and the
// stock. For each line (a QVariantMap with "unitName", "id", "sku", "name", "name_long",
// "quantity", "price", "gift"): the unit and the product are stored
// (ImportedGoods::storeProduct: by server id, else by code, else by name among products
// without a code), the product gets one more variant "No 1" whose purchase price includes
// the VAT and whose sale price is twice that, and, on a purchase, the line's quantity goes
// onto that variant's stock row with one stock-history row of type `type`. A line whose
// "gift" is true (goods given free) goes onto the product's first variant instead, or onto
// a new "No 1" bought at 0 when the product has none (ImportedGoods::giftVariant).
//
// An invoice on which the shop is the seller ("out") books no stock and no history: its
// goods left through the till. Goods of it that the catalogue has keep their product and
// variants as they are; goods it lacks are made as on a purchase.
//
// Each line is stored whole or not at all. A failing line (an "sku" or "name" that is no
// text, a failing statement) throws and ends the import there: the lines before it stay
// stored, nothing of the failing line does. Unreadable quantities, prices and VAT count as 0;
// a quantity, price or VAT that is not finite, or a number that does not fit (a quantity
// past int, an id past 64 bits), makes the line fail.
void saveProductIntoImportFile(const QVariantList& lines, const QVariant& vatPercent, const QString& type);
