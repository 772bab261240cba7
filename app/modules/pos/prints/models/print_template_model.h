#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>
#include <optional>

#include "config/json.h"
#include "config/record_values.h"

// One print template (table print_templates): the size of one label in millimetres,
// nominal rows and columns, and in `config` the JSON document whose "elements" are the
// lines drawn on every label. The label sheet prints with the default template of a type
// (`is_default` 1).
class PrintTemplateModel {
 public:
  static constexpr int kPageSize = 20;

  bool isExpanded = false;  // not stored: the template list's open row
  RecordValue::OptInt isDefault;
  RecordValue::OptInt id;
  RecordValue::OptInt idBackend;
  QString name;
  QString type;
  RecordValue::OptText description;
  RecordValue::OptText createdAt;
  RecordValue::OptText updatedAt;
  qint64 synced = 0;
  RecordValue::OptInt width;
  RecordValue::OptInt height;
  RecordValue::OptInt row;
  RecordValue::OptInt column;
  std::optional<Json> config;  // always a JSON object when present

  // Throws DatabaseError when "config" is not NULL and not a JSON object. NULL name or
  // type read ""; NULL times read as now (ISO 8601).
  static PrintTemplateModel fromMap(const QVariantMap& row);
  // The row; missing times become formatNow(), "synced" is always 0.
  QVariantMap toMap() const;
  Json toApiMap() const;

  // The elements of `config` when it holds a list of them, else none.
  std::optional<Json> elements() const;

  // A page of kPageSize templates, newest id first; page 1 is the first. With a keyword,
  // every word of it (folded like a search slug) must occur in the folded name, so
  // "mẫu" finds "Mẫu tem"; a keyword without words gives an empty list.
  static QList<PrintTemplateModel> getPage(const QString& keyword, int page);
  static std::optional<PrintTemplateModel> find(qint64 id);
  // The default template of a type (one of them when several are marked).
  static std::optional<PrintTemplateModel> findByType(const QString& type);
  // Inserts a template without id (and sets it), else updates its row.
  static PrintTemplateModel& save(PrintTemplateModel& model);
  // The upsert of the samples: matched by server id, else local id, else name and type;
  // match and write in one transaction (joining the caller's).
  static PrintTemplateModel& createOrUpdate(PrintTemplateModel& model);
  // Clears the default mark of every template of every type.
  static void resetAllDefault();
  // An empty list runs no statement and gives 0.
  static int deleteMultipleByIds(const QList<qint64>& ids);
};

Q_DECLARE_METATYPE(PrintTemplateModel)
