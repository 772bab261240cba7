#pragma once

#include <QAbstractListModel>
#include <QList>

#include "modules/pos/guest/models/guest_model.h"

// The results of the customer picker: the customers that GuestModel::searchByKeyword
// found for the last text, as a list model, so a search that lists every customer
// makes no widget per row.
class GuestSearchModel : public QAbstractListModel {
  Q_OBJECT
 public:
  enum Role { PhoneRole = Qt::UserRole + 1, RatingRole };

  explicit GuestSearchModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

  // Replaces the results by the customers matching `text` as typed (empty: every customer,
  // newest first). A database error keeps the previous results and goes to the debug console.
  void search(const QString& text);

  const QList<GuestModel>& results() const { return results_; }
  const GuestModel& at(int row) const { return results_.at(row); }

  int rowCount(const QModelIndex& parent = {}) const override;
  // Display: the short name, else the name; PhoneRole: the phone (empty text when none);
  // RatingRole: the stars shown (0 to 5).
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  QList<GuestModel> results_;
};
