#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

#include "config/record_values.h"

// A template of a printed invoice (table pos_invoice_templates): name, header, body,
// footer, logo address and the mark of the one default template. Every operation runs on
// the shared connection with bound values and throws DatabaseError on failure.
class InvoiceModel {
 public:
  RecordValue::OptInt id;
  QString name;
  QString header;
  QString body;
  QString footer;
  QString logoUrl;
  bool isDefault = false;

  static constexpr int kPageSize = 20;

  static InvoiceModel fromMap(const QVariantMap& row);
  // "id", "name", "header", "body", "footer", "logo_url", "is_default" (1 or 0). It
  // carries no id_backend and no times, so an edit keeps the stored ones.
  QVariantMap toMap() const;

  // The 20 newest templates (highest id first).
  static QList<InvoiceModel> getPage();
  // Updates the row of the template's id when it exists, else inserts it.
  static void save(InvoiceModel& invoice);
  // Inserts (a conflicting row is ignored) and stores the new id; returns it.
  static qint64 insert(InvoiceModel& invoice);
  // The rows changed: 0 without an id.
  static int update(const InvoiceModel& invoice);
  // Whether a template other than `id` is the default.
  static bool hasDefault(qint64 id);
};

// The list hands a template to the editor as its route argument.
Q_DECLARE_METATYPE(InvoiceModel)
