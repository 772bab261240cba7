#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

class RestartWidget;

// The process-wide handle of the restart wrapper; the wrapper attaches itself to it.
struct RestartKey {
  QPointer<RestartWidget> state;
};
RestartKey& restartKey();

// The root of the user interface. It builds its child (the application) from a builder
// and rebuilds it from scratch on `restartApp()`: every screen, navigator and view model
// below it is discarded; objects outside the tree (settings cache, database, stores)
// stay.
class RestartWidget : public QWidget {
  Q_OBJECT
 public:
  using Builder = std::function<QWidget*()>;
  explicit RestartWidget(Builder child, RestartKey& key = restartKey(), QWidget* parent = nullptr);
  ~RestartWidget() override;

  // Restarts the wrapper attached to `restartKey`; without one only an error line is written.
  static void restartApp();
  void restart();

  QWidget* child() const { return child_; }
  // Grows by one on every restart.
  int generation() const { return generation_; }

 private:
  void build();

  Builder builder_;
  RestartKey& key_;
  QWidget* child_ = nullptr;
  int generation_ = 0;
};
