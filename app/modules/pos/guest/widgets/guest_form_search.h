#pragma once

#include <QFuture>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "modules/pos/guest/models/guest_model.h"

class GuestSearchModel;
class QLineEdit;
class QListView;
class QModelIndex;
class QTimer;

// The customer picker: a search field over a result list. Each change of the text
// searches (name, short name, phone, tax code or search slug contains it, as typed) after
// a pause of 300 ms that the next change restarts; an empty text lists every customer.
// Enter moves the focus into the results. The create button opens the customer form.
//
// Picking a row: in the mode "add_bill" (the bill form) `onSelected` receives the
// customer and the picker stays; otherwise the page holding the picker pops with the
// customer, or, when opened by `showInSheet`, that sheet closes with it. Either way the
// picker then shrinks to the field until the text changes.
//
//   // the sell screen:
//   GuestFormSearch::showInSheet(this).then(this, [this](std::optional<GuestModel> g) { ... });
//   // the bill form:
//   new GuestFormSearch(QStringLiteral("add_bill"), [this](const GuestModel& g) { ... });
class GuestFormSearch : public QWidget {
  Q_OBJECT
 public:
  using OnSelected = std::function<void(const GuestModel&)>;
  static constexpr int kSearchPauseMs = 300;
  static constexpr int kOpenHeight = 430;    // with results
  static constexpr int kClosedHeight = 80;   // the field alone

  explicit GuestFormSearch(std::optional<QString> mode = std::nullopt, OnSelected onSelected = {},
                           QWidget* parent = nullptr);

  // Opens a picker (no mode) in a bottom sheet over the window of `context`. The future
  // gives the picked customer, or none when the sheet is dismissed.
  static QFuture<std::optional<GuestModel>> showInSheet(QWidget* context);

  QLineEdit* searchField() const { return field_; }
  QListView* resultList() const { return list_; }
  GuestSearchModel* results() const { return model_; }
  bool isPicked() const { return picked_; }
  // Picks the result in this row, as a tap on it does.
  void pick(int row);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void textChanged();
  void runSearch();
  void updateHeight();

  std::optional<QString> mode_;
  OnSelected onSelected_;
  // Set by showInSheet: a pick closes that sheet with the customer.
  std::function<void(const GuestModel&)> closeSheetWith_;
  QLineEdit* field_;
  QListView* list_;
  GuestSearchModel* model_;
  QTimer* pause_;
  bool picked_ = false;
};
