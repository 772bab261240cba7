#pragma once

#include <QList>
#include <QWidget>
#include <optional>

#include "ui/route.h"

class AppBar;
class BusySaveButton;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace guest {

class AddViewModel;

// The customer form (route "/pos-guest-add"). The route argument "record" holding a
// GuestModel opens it for editing (its server id, e-mail and rating are kept); anything
// else opens an empty form. It closes with the NotifyBack of the save, success or not;
// a blank name is refused and the form stays.
class AddScreen : public QWidget {
  Q_OBJECT
 public:
  explicit AddScreen(RouteContext& ctx, QWidget* parent = nullptr);

  int rating() const { return rating_; }
  void setRating(int rating);
  void save();

 private:
  QLineEdit* addField(const char* key, const char* objectName, bool enterSaves);
  void refresh();

  AddViewModel* vm_;
  AppBar* appBar_;
  QWidget* form_;
  QLineEdit* name_;
  QLabel* nameError_;
  QLineEdit* nameSort_;
  QLineEdit* phone_;
  QLineEdit* address_;
  QLineEdit* companyName_;
  QLineEdit* taxCode_;
  QLineEdit* bankName_;
  QLineEdit* bankNumber_;
  QPlainTextEdit* description_;
  QList<QToolButton*> stars_;
  BusySaveButton* save_;
  int rating_ = 0;
  std::optional<qint64> id_;
  std::optional<qint64> idBackEnd_;
  std::optional<QString> email_;
};

}  // namespace guest
