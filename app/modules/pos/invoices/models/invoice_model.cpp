/*
 * Converts invoice templates between rows of pos_invoice_templates and InvoiceModel, and runs
 * their queries through the Sql helpers. fromMap and toMap convert in each direction. save decides
 * between update and insert by probing for the template's id. hasDefault supports the one-default
 * check that the editor's view model makes before saving.
 */
#include "modules/pos/invoices/models/invoice_model.h"

#include "config/sql.h"

using namespace RecordValue;

namespace {
const QString kTable = QStringLiteral("pos_invoice_templates");
}  // namespace

InvoiceModel InvoiceModel::fromMap(const QVariantMap& row) {
  InvoiceModel t;
  t.id = optInt(row.value(QStringLiteral("id")));
  t.name = textOr(row.value(QStringLiteral("name")));
  t.header = textOr(row.value(QStringLiteral("header")));
  t.body = textOr(row.value(QStringLiteral("body")));
  t.footer = textOr(row.value(QStringLiteral("footer")));
  t.logoUrl = textOr(row.value(QStringLiteral("logo_url")));
  // Any stored value other than 1 leaves the template not default.
  t.isDefault = intOr(row.value(QStringLiteral("is_default")), 0) == 1;
  return t;
}

QVariantMap InvoiceModel::toMap() const {
  return {
      {QStringLiteral("id"), var(id)},
      {QStringLiteral("name"), name},
      {QStringLiteral("header"), header},
      {QStringLiteral("body"), body},
      {QStringLiteral("footer"), footer},
      {QStringLiteral("logo_url"), logoUrl},
      {QStringLiteral("is_default"), isDefault ? 1 : 0},
  };
}

QList<InvoiceModel> InvoiceModel::getPage() {
  return Sql::selectRecords<InvoiceModel>(
      QStringLiteral("SELECT * FROM pos_invoice_templates ORDER BY id DESC LIMIT ? OFFSET 0"), {kPageSize});
}

void InvoiceModel::save(InvoiceModel& invoice) {
  // Having an id does not prove the row exists. A template whose row is gone is inserted again,
  // and it keeps its own id because insert removes the id only when it is absent.
  if (invoice.id && Sql::selectOne(QStringLiteral("SELECT id FROM pos_invoice_templates WHERE id = ? LIMIT 1"), {*invoice.id}))
    update(invoice);
  else
    insert(invoice);
}

qint64 InvoiceModel::insert(InvoiceModel& invoice) {
  QVariantMap values = invoice.toMap();
  if (!invoice.id) values.remove(QStringLiteral("id"));  // the table gives the next id
  const qint64 newId = Sql::insert(kTable, values, Sql::Conflict::Ignore);
  // Whatever id the insert returns is written back into the caller's template, so a later save of
  // the same object takes the update path.
  invoice.id = newId;
  return newId;
}

int InvoiceModel::update(const InvoiceModel& invoice) {
  if (!invoice.id) return 0;
  return Sql::update(kTable, invoice.toMap(), QStringLiteral("id = ?"), {*invoice.id});
}

bool InvoiceModel::hasDefault(qint64 id) {
  return Sql::selectOne(QStringLiteral("SELECT id FROM pos_invoice_templates WHERE is_default = ? AND id != ? LIMIT 1"),
                        {1, id})
      .has_value();
}
