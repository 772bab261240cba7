#pragma once

#include <QFuture>
#include <QList>
#include <QObject>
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

// Runs the readers one after the other and gives each non-empty property map to
// `onMap` (on `context`'s thread, while it exists). A reader that fails, or an `onMap`
// that throws, is passed over and the next reader still runs. The future finishes when
// all have run (cancelled when `context` goes first).
QFuture<void> readInTurn(QObject* context, QList<Reader> readers, std::function<void(const Json&)> onMap);

}  // namespace DeviceReaders
