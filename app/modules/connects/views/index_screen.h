#pragma once

#include <QWidget>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class RouteContext;

namespace connects {

// "/connect": the POS back-end address, a user name and password form that nothing
// sends yet, the way to registration and the two account links.
class IndexScreen : public QWidget {
  Q_OBJECT
 public:
  explicit IndexScreen(RouteContext& ctx, QWidget* parent = nullptr);

  const std::optional<QString>& domain() const { return domain_; }

 private:
  void initSettings();

  std::optional<QString> domain_;
  QLabel* domainLabel_;
  QLineEdit* username_;
  QLineEdit* password_;
  QPushButton* registerButton_;
};

}  // namespace connects
