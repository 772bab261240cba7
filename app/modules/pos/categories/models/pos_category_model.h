#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include "config/json.h"
#include "config/record_values.h"

// A category as the category screens edit it (table pos_categories).
class PosCategoryModel {
 public:
  PosCategoryModel() = default;
  explicit PosCategoryModel(QString name) : name(std::move(name)) {}

  bool isExpanded = false;  // not stored
  RecordValue::OptInt id;
  RecordValue::OptInt idBackend;
  QString name;
  RecordValue::OptText description;
  RecordValue::OptText image;
  RecordValue::OptText updatedAt;
  RecordValue::OptInt synced;

  static PosCategoryModel fromMap(const QVariantMap& row);
  // A local save always marks the category as not uploaded and writes `updatedAt` as held
  // (NULL for a new category, so the column's default does not apply).
  QVariantMap toMap() const;
  Json toApiMap() const;

  static QList<PosCategoryModel> getAll();
  // The kPageSize newest categories; a keyword keeps those whose name contains it (SQL LIKE,
  // so ASCII letters match either case).
  static QList<PosCategoryModel> getPage(const QString& keyword = {});
  static constexpr int kPageSize = 20;
  static PosCategoryModel& save(PosCategoryModel& category);
  static void updateBackendId(qint64 id, const QVariant& idBackend, const QVariant& updatedAt);
  // An empty list runs no statement and gives 0.
  static int deleteMultipleByIds(const QList<qint64>& ids);
};

Q_DECLARE_METATYPE(PosCategoryModel)
