#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// Sample arguments of routes, for the screen renderer. Each row renders one picture
// "<route>--<variant>.png" (or "<route>.png" when the variant is empty).
struct ScreenSample {
  const char* route;
  const char* variant;    // file-name part; empty: the route's own picture
  const char* arguments;  // a JSON object, the route arguments
  bool argumentsOnly = false;  // the route closes without arguments: never render it bare
  // Turns the JSON arguments into what the route takes (a record read from the sample
  // shop, for instance), once the shop exists; none: the JSON as it is.
  void (*prepare)(QVariantMap& arguments) = nullptr;
};

const QList<ScreenSample>& screenSamples();

// Routes whose page is empty by design: their blank picture is not a failure.
const QStringList& blankByDesign();
