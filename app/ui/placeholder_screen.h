#pragma once

#include <QStringList>
#include <QWidget>

#include "ui/route.h"

// The page of a route whose screen is not built yet: a title bar with the route's name
// and a plain notice ("screen_not_available").
class PlaceholderScreen : public QWidget {
  Q_OBJECT
 public:
  explicit PlaceholderScreen(const QString& routeName, QWidget* parent = nullptr);
};

// The page a tab shows for a route name that no table holds.
class NotFoundScreen : public QWidget {
  Q_OBJECT
 public:
  static QString text() { return QStringLiteral("404 - Page not found"); }
  explicit NotFoundScreen(QWidget* parent = nullptr);
};

// A route table whose every route shows the placeholder page.
RouteTable placeholderRoutes(const QStringList& names);
