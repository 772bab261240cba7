#pragma once

#include <QFuture>
#include <functional>

#include "config/json.h"

// The two readers of an attached phone (the phone tools' view models), each run on a
// fresh view model for the single use. The SKU field reads the iPhone first, the product
// form the Android phone first. Tests replace the factory with fakes.
namespace DeviceReaders {

enum class Kind { Android, Iphone };
using Reader = std::function<QFuture<Json>()>;
using Factory = std::function<Reader(Kind)>;

Reader reader(Kind kind);
// Replaces the real readers (an empty factory puts them back).
void setFactory(Factory factory);

}  // namespace DeviceReaders
