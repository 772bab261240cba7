#pragma once

#include <QLabel>

// The sync mark of a list row, shown while the setting `is_online` is on: a green cloud
// when the row's `synced` is 1, else a red crossed-out cloud. Object name "cloudIcon";
// the property "synced" tells tests which one is shown.
class CloudIcon : public QLabel {
  Q_OBJECT
 public:
  explicit CloudIcon(bool synced, QWidget* parent = nullptr);
  bool isSynced() const { return synced_; }

 private:
  bool synced_;
};
