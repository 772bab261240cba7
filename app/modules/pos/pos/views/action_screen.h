#pragma once

#include <QWidget>

class RouteContext;
class QVBoxLayout;
namespace pos {
class ApiLoadViewModel;
}

// The POS hub ("/pos-action"): the left icon bar, the tile panel and, while the POS
// back-end is used, the hub's own login and sync block below it. The settings are read
// once per opening, in a task queued behind the screen's creation, which also checks the
// login state.
class ActionScreen : public QWidget {
  Q_OBJECT
 public:
  explicit ActionScreen(RouteContext& ctx, QWidget* parent = nullptr);

  bool posOnline() const { return posOnline_; }
  QString companyName() const { return companyName_; }

 private:
  void afterCreation();
  void rebuild();

  pos::ApiLoadViewModel* vm_;
  bool posOnline_ = false;
  QString companyName_ = QStringLiteral("Comppany");
  QWidget* main_;
  QVBoxLayout* mainLayout_;
};
