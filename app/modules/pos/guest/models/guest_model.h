#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>
#include <optional>

#include "config/json.h"
#include "config/record_values.h"

// One customer (table pos_guests). Every save writes synced 0 and the current time as
// updated_at; created_at is left to the column's default.
class GuestModel {
 public:
  GuestModel() = default;
  explicit GuestModel(QString name) : name(std::move(name)) {}

  bool isExpanded = false;  // not stored
  RecordValue::OptInt id;
  RecordValue::OptInt idBackEnd;
  RecordValue::OptInt customerRating;
  QString name;
  RecordValue::OptText nameSort;
  RecordValue::OptText companyName;
  RecordValue::OptText bankNumber;
  RecordValue::OptText bankName;
  RecordValue::OptText description;
  RecordValue::OptText phone;
  RecordValue::OptText email;
  RecordValue::OptText address;
  RecordValue::OptText taxCode;
  RecordValue::OptInt synced;

  // Throws DatabaseError when a column holds a value of another kind.
  static GuestModel fromMap(const QVariantMap& row);
  QVariantMap toMap() const;
  Json toApiMap() const;

  static std::optional<GuestModel> find(qint64 id);
  static std::optional<GuestModel> getByIdBackEnd(qint64 idBackEnd);
  // Page (from 1) of 20 customers, newest first. The keyword is used as typed (not
  // trimmed, not folded, not split).
  static QList<GuestModel> getPage(const QString& keyword, int page);
  static constexpr int kPageSize = 20;
  // Every matching customer, newest first; an empty keyword gives every customer.
  static QList<GuestModel> searchByKeyword(const QString& keyword);
  // Updates (with id) or inserts; a new customer whose tax code is stored already is not
  // stored again: the stored customer is returned instead.
  static GuestModel save(GuestModel customer);
  // The stored customer of this tax code (as given, untrimmed), if any.
  static std::optional<GuestModel> findByTaxCode(const QString& taxCode);
  // A customer from the server, matched by its server id. An update keeps the stored
  // e-mail, company, bank details and rating when the server sent none.
  static void saveIntoBackend(const GuestModel& customer);
  // An empty list runs no statement and gives 0.
  static int deleteMultipleByIds(const QList<qint64>& ids);
};

Q_DECLARE_METATYPE(GuestModel)
