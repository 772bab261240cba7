#pragma once

#include <QDateTime>
#include <QString>
#include <QTemporaryDir>

// The renderer's private world, like the tests' one: preferences, secure store, database
// and installation settings in a temporary folder (servers point at a closed loopback
// port), Vietnamese texts, and a small shop: categories, units (one default), products
// with one to three variants and stock, stock history over two days, customers, and the
// settings is_online and enable_variant_order on.
// Given the folder of an existing database instead, the world uses that database as it
// is (the UI-answer tool's shop-sized fixtures) and adds nothing to it.
class ScreenWorld {
 public:
  explicit ScreenWorld(const QString& dataDir, const QString& databaseDir = {});
  ~ScreenWorld();

  // Writes the world's settings into the preferences in use (the tool's copy of the real
  // program writes them into its own preferences file).
  static void writeSettings();

  // A path in the world's private folder.
  QString path(const QString& name) const { return dir_.filePath(name); }

 private:
  void fillShop();
  void fillCommunity();
  void fillSales(const QDateTime& now);
  void fillBackOffice();
  QTemporaryDir dir_;
};
