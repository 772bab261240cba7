#pragma once

#include <QString>

namespace mobiles {

// The marketing name of a device model code; a code not in the table comes back as it is.
QString convertProductType(const QString& code);
// How many codes the table holds.
int productTypeTableSize();

}  // namespace mobiles
