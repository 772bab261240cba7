#pragma once

#include <QMetaType>
#include <QVariantMap>

// The dashboard's record. The dashboard keeps no rows of its own (its figures are the
// sales list's and the invoice list's sums), so the record has no fields: it reads from
// and writes to an empty map, and keeps the record shape of the other modules for the day
// the dashboard stores something.
class AccountingModel {
 public:
  static AccountingModel fromMap(const QVariantMap&) { return {}; }
  QVariantMap toMap() const { return {}; }
};

Q_DECLARE_METATYPE(AccountingModel)
