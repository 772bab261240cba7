#pragma once

// A private world for one test: a temporary folder that holds the preferences, the
// secure store, the database, the installation settings and the application-support
// folder (pictures and thumbnails); the application's data folder points at the source
// tree's assets. The temporary folder lies inside the test's folder, the older ADB
// screen's files in "legacy/assets/adb" there, and the phone tools' pauses end at once
// and are recorded in `waits()`. POS back-end calls find the stored POS token and
// community requests the community login as in the program. Everything is put back on
// destruction.

#include <QString>
#include <QTemporaryDir>
#include <QList>
#include <QVariantMap>
#include <memory>

class TestEnv {
 public:
  TestEnv();
  ~TestEnv();
  TestEnv(const TestEnv&) = delete;
  TestEnv& operator=(const TestEnv&) = delete;

  QString path(const QString& relative = QString()) const;
  // Writes the installation settings file with these values and rereads it.
  void setInstallSettings(const QVariantMap& values);
  // Stores a setting as the settings screen does ("setting_" preference) and reloads the cache.
  void setSetting(const QString& code, const QString& value);
  // The pauses (in milliseconds) that the phone tools asked for, in order.
  const QList<int>& waits() const { return *waits_; }

 private:
  QTemporaryDir dir_;
  std::shared_ptr<QList<int>> waits_ = std::make_shared<QList<int>>();
};
