#pragma once

#include <QWidget>

class RouteContext;

// "/pos-backup": the way to the language and the POS and general settings.
class BackupScreen : public QWidget {
  Q_OBJECT
 public:
  explicit BackupScreen(RouteContext& ctx, QWidget* parent = nullptr);
};
