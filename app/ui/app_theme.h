#pragma once

#include <QColor>

// The application's look: a light palette generated from the deep-purple seed colour.
namespace AppTheme {
inline const QColor kSeed(0x67, 0x3a, 0xb7);
// Sets the Fusion style and the palette on the running application.
void apply();
}  // namespace AppTheme
