#pragma once

#include <QWidget>

class RouteContext;

namespace threads {

// "/forum-thread-add": the page that will create a thread; for now a notice.
class AddScreen : public QWidget {
  Q_OBJECT
 public:
  explicit AddScreen(RouteContext& ctx, QWidget* parent = nullptr);
};

// "/forum-thread-search": the page that will list the threads found; empty for now.
class SearchScreen : public QWidget {
  Q_OBJECT
 public:
  explicit SearchScreen(RouteContext& ctx, QWidget* parent = nullptr);
};

}  // namespace threads
