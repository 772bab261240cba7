#include "screen_samples.h"

// One line per variant. Ids refer to the renderer's fixture (screen_world.cpp): product 1
// has three variants, product 2 one; every product has stock and a unit.
const QList<ScreenSample>& screenSamples() {
  static const QList<ScreenSample> samples = {
      // route                              variant      arguments                                     args only
      {"/pos-product",                      "keyword",   R"({"keyword": "iphone"})"},
      {"/pos-product-add",                  "edit",      R"({"productId": 1, "model": "Product"})"},
      {"/pos-product-add",                  "edit-one",  R"({"productId": 2, "model": "Stock"})"},
      {"/pos-product-add-variant-order",    "",          R"({"productId": 1, "model": "VarinatOrder"})",  true},
      {"/pos-stock-add",                    "edit",      R"({"productId": 1, "edit": true})"},
      {"/pos-stock",                        "alert",     R"({"isAlert": true})"},
  };
  return samples;
}

const QStringList& blankByDesign() {
  static const QStringList routes = {
      QStringLiteral("/mobile-iphone-info"),  // a scope for the iPhone reader, without a screen
      QStringLiteral("/connect-login"),       // a view-model scope with an empty page
  };
  return routes;
}
