/*
 * Hands back the given model code unchanged as its display name.
 */
#include "modules/mobiles/viewmodels/convert_product_type.h"

namespace mobiles {

QString convertProductType(const QString& code) { return code; }

}  // namespace mobiles
