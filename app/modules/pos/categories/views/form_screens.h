#pragma once

#include <QVariant>
#include <QWidget>
#include <optional>

#include "config/async.h"
#include "ui/route.h"

class AppBar;
class BusySaveButton;
class CategoryAddViewModel;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class UnitAddViewModel;
class ViewModel;

namespace pos_categories {

// The category form and the unit form: a name, a second text (the category's description,
// the unit's short name) and, for units, the default switch. The route argument "record"
// holding a record of the form's kind opens it for editing; anything else opens an empty
// form. A successful save closes the form with its NotifyBack.
class RecordFormScreen : public QWidget {
  Q_OBJECT
 public:
  QLineEdit* nameField() const { return name_; }
  QPushButton* saveButton() const;
  // Saves unless a save is running (a request while busy is ignored).
  void save();

 protected:
  enum class Kind { Category, Unit };
  RecordFormScreen(Kind kind, ViewModel* vm, QWidget* parent);

  // The record being edited: its local and server ids (absent for a new record).
  std::optional<qint64> id_;
  std::optional<qint64> idBackend_;
  QLineEdit* name_;
  QPlainTextEdit* description_ = nullptr;  // categories
  QLineEdit* nameShort_ = nullptr;         // units
  QCheckBox* isDefault_ = nullptr;         // units

  // Stores the record built from the fields (name already trimmed and not empty).
  virtual NotifyFuture saveRecord(const QString& name, const QString& second) = 0;

 private:
  void refresh();

  ViewModel* vm_;
  AppBar* appBar_;
  BusySaveButton* save_;
  bool isOnline_ = false;

 protected:
  bool isOnline() const { return isOnline_; }
};

// The category form (route "/pos-category-add").
class AddScreen : public RecordFormScreen {
  Q_OBJECT
 public:
  explicit AddScreen(RouteContext& ctx, QWidget* parent = nullptr);
  QPlainTextEdit* descriptionField() const { return description_; }

 protected:
  NotifyFuture saveRecord(const QString& name, const QString& second) override;

 private:
  CategoryAddViewModel* vm_;
};

// The unit form (route "/pos-unit-add"). Enter in the short-name field saves; the route's
// unit is applied again after every notification of the view model, so a failed save
// shows the stored values again.
class UnitAddScreen : public RecordFormScreen {
  Q_OBJECT
 public:
  explicit UnitAddScreen(RouteContext& ctx, QWidget* parent = nullptr);
  QLineEdit* nameShortField() const { return nameShort_; }
  QCheckBox* defaultSwitch() const { return isDefault_; }

 protected:
  NotifyFuture saveRecord(const QString& name, const QString& second) override;

 private:
  void applyArgument();

  UnitAddViewModel* vm_;
  QVariant argument_;
};

}  // namespace pos_categories
