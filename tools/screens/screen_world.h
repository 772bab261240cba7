#pragma once

#include <QString>
#include <QTemporaryDir>

// The renderer's private world, like the tests' one: preferences, secure store, database
// and installation settings in a temporary folder (servers point at a closed loopback
// port), Vietnamese texts, and a small shop: categories, units (one default), products
// with one to three variants and stock, stock history over two days, customers, and the
// settings is_online and enable_variant_order on.
class ScreenWorld {
 public:
  explicit ScreenWorld(const QString& dataDir);
  ~ScreenWorld();

 private:
  void fillShop();
  void fillBackOffice();
  QTemporaryDir dir_;
};
