#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

#include "config/json.h"
#include "config/record_values.h"

// A unit of measure (table pos_units). A local save writes neither `synced` nor
// `updated_at`, so a unit keeps its sync mark across local edits.
class UnitModel {
 public:
  UnitModel() = default;
  UnitModel(QString name, QString nameShort) : name(std::move(name)), nameShort(std::move(nameShort)) {}

  bool isExpanded = false;  // not stored
  RecordValue::OptInt id;
  RecordValue::OptInt idBackend;
  QString name;
  QString nameShort;
  RecordValue::OptInt isDefault;  // 1 marks the default unit
  RecordValue::OptInt synced;     // read only

  // Throws DatabaseError for a row without name_short.
  static UnitModel fromMap(const QVariantMap& row);
  QVariantMap toMap() const;
  Json toApiMap() const;

  static std::optional<UnitModel> find(qint64 id);
  static std::optional<UnitModel> findIsDefault();
  static QList<UnitModel> getAll();
  // The kPageSize newest units; a keyword keeps those whose name contains it (SQL LIKE,
  // so ASCII letters match either case).
  static QList<UnitModel> getPage(const QString& keyword = {});
  static constexpr int kPageSize = 20;
  static UnitModel& save(UnitModel& unit);
  // A unit from a purchase-line import: by id, else server id, else name; a matched row
  // is overwritten with every column of the record. This and saveIntoBackend match and
  // write in one transaction (joining the caller's).
  static UnitModel createOrUpdate(UnitModel& unit);
  // A unit from the electronic-invoice import: a stored match (server id, else name) is
  // returned unchanged, else the unit is inserted.
  static UnitModel saveIntoBackend(UnitModel& unit);
  static void updateBackEndId(qint64 id, const QVariant& idBackend, const QVariant& updatedAt);
  static void resetAllDefault();
  // An empty list runs no statement and gives 0.
  static int deleteMultipleByIds(const QList<qint64>& ids);
};

Q_DECLARE_METATYPE(UnitModel)
