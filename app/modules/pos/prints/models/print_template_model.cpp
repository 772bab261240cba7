/*
 * Converts between print_templates rows and `PrintTemplateModel`, and runs that table's queries.
 * `fromMap` and `toMap` translate column maps to fields and back, and `toApiMap` builds the JSON
 * sent to the server. The static functions read and write through the `Sql` helpers. `getPage`
 * pages in SQL without a keyword; with one, it filters folded names in C++ and then reads whole
 * rows only for the page's ids. `createOrUpdate` looks for an existing row and writes inside one
 * transaction.
 */
#include "modules/pos/prints/models/print_template_model.h"

#include <QDateTime>
#include <QDebug>

#include "config/app_setting_helper.h"
#include "config/format_helpers.h"
#include "config/sql.h"

using namespace RecordValue;

namespace {
const QString kTable = QStringLiteral("print_templates");
}  // namespace

PrintTemplateModel PrintTemplateModel::fromMap(const QVariantMap& row) {
  PrintTemplateModel m;
  m.isDefault = optInt(row.value(QStringLiteral("is_default")));
  m.id = optInt(row.value(QStringLiteral("id")));
  m.idBackend = optInt(row.value(QStringLiteral("id_backend")));
  m.name = textOr(row.value(QStringLiteral("name")));
  m.type = textOr(row.value(QStringLiteral("type")));
  m.description = optText(row.value(QStringLiteral("description")));
  // One timestamp serves both missing times, so a row with neither gets equal created and updated
  // values.
  const QString now = QDateTime::currentDateTime().toString(Qt::ISODate);
  m.createdAt = optText(row.value(QStringLiteral("created_at"))).value_or(now);
  m.updatedAt = optText(row.value(QStringLiteral("updated_at"))).value_or(now);
  m.synced = intOr(row.value(QStringLiteral("synced")), 0);
  m.width = optInt(row.value(QStringLiteral("width")));
  m.height = optInt(row.value(QStringLiteral("height")));
  m.row = optInt(row.value(QStringLiteral("row")));
  m.column = optInt(row.value(QStringLiteral("column")));
  // NULL config leaves `config` empty; text that is not a JSON object, such as "[1,2]", throws,
  // naming id 0 when the row has no id.
  if (const auto text = optText(row.value(QStringLiteral("config")))) {
    Json config = JsonUtil::parse(*text);
    if (config.is_discarded() || !config.is_object())
      throw DatabaseError(QStringLiteral("Print template %1: config is not a JSON object").arg(m.id.value_or(0)));
    m.config = std::move(config);
  }
  return m;
}

QVariantMap PrintTemplateModel::toMap() const {
  // The map keeps "id"; `createOrUpdate` strips it before writing. "synced" is 0, so every write
  // through this map marks the row as not synced.
  return {
      {QStringLiteral("id"), var(id)},
      {QStringLiteral("id_backend"), var(idBackend)},
      {QStringLiteral("name"), name},
      {QStringLiteral("type"), type},
      {QStringLiteral("description"), var(description)},
      {QStringLiteral("is_default"), var(isDefault)},
      {QStringLiteral("width"), var(width)},
      {QStringLiteral("height"), var(height)},
      {QStringLiteral("row"), var(row)},
      {QStringLiteral("column"), var(column)},
      {QStringLiteral("config"), config ? QVariant(JsonUtil::dump(*config)) : QVariant()},
      {QStringLiteral("synced"), 0},
      {QStringLiteral("created_at"), createdAt.value_or(formatNow())},
      {QStringLiteral("updated_at"), updatedAt.value_or(formatNow())},
  };
}

Json PrintTemplateModel::toApiMap() const {
  // Only five keys are sent, with the server id under "id"; the local id, size, grid and config
  // are not sent.
  Json j = Json::object();
  j["id"] = json(idBackend);
  j["name"] = json(name);
  j["description"] = json(description);
  j["created_at"] = json(createdAt);
  j["updated_at"] = json(updatedAt);
  return j;
}

std::optional<Json> PrintTemplateModel::elements() const {
  // A config whose "elements" is not an array, such as an object, gives none.
  if (!config || !config->contains("elements") || !(*config)["elements"].is_array()) return std::nullopt;
  return (*config)["elements"];
}

QList<PrintTemplateModel> PrintTemplateModel::getPage(const QString& keyword, int page) {
  // Page 0 or below counts as page 1; page 3 skips 40 rows.
  const int skip = (qMax(page, 1) - 1) * kPageSize;
  if (keyword.isEmpty())
    return Sql::selectRecords<PrintTemplateModel>(
        QStringLiteral("SELECT * FROM print_templates ORDER BY id DESC LIMIT ? OFFSET ?"), {kPageSize, skip});
  // The keyword is folded and split on spaces, so a keyword of only spaces gives no words and an
  // empty list.
  const QStringList words = AppSettingHelper::createSearchSlug(keyword).split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (words.isEmpty()) return {};
  // SQLite cannot fold Vietnamese letters, so the names are folded here; the shop keeps
  // a handful of templates, and only the page's rows are read whole.
  QList<qint64> matching;
  {
    SqlQuery query = Sql::exec(QStringLiteral("SELECT id, name FROM print_templates ORDER BY id DESC"));
    while (query.next()) {
      const QString name = AppSettingHelper::createSearchSlug(query.value(1).toString());
      bool all = true;
      // Every word must occur somewhere in the folded name, in any order.
      for (const QString& word : words) all = all && name.contains(word);
      if (all) matching << query.value(0).toLongLong();
    }
  }
  // The ids are already newest first, as is the final SELECT, so both queries agree on the page's
  // order; a page past the end gives an empty list.
  const QList<qint64> ids = matching.mid(skip, kPageSize);
  if (ids.isEmpty()) return {};
  QVariantList args;
  for (qint64 id : ids) args << id;
  return Sql::selectRecords<PrintTemplateModel>(
      QStringLiteral("SELECT * FROM print_templates WHERE id IN (%1) ORDER BY id DESC").arg(Sql::placeholders(ids.size())),
      args);
}

std::optional<PrintTemplateModel> PrintTemplateModel::find(qint64 id) {
  return Sql::selectRecord<PrintTemplateModel>(QStringLiteral("SELECT * FROM print_templates WHERE id = ? LIMIT 1"), {id});
}

std::optional<PrintTemplateModel> PrintTemplateModel::findByType(const QString& type) {
  qDebug().noquote() << QStringLiteral("PrintTemplateModel ") + type;
  return Sql::selectRecord<PrintTemplateModel>(
      QStringLiteral("SELECT * FROM print_templates WHERE type = ? AND is_default = ? LIMIT 1"), {type, 1});
}

PrintTemplateModel& PrintTemplateModel::save(PrintTemplateModel& model) {
  Sql::saveById(kTable, model.toMap(), model.id);
  // Returns the same object it was given.
  return model;
}

PrintTemplateModel& PrintTemplateModel::createOrUpdate(PrintTemplateModel& model) {
  try {
    // The match and the write are one unit: another connection could store the same
    // template in between, and the insert would double it.
    SqlTransaction transaction;
    std::optional<QVariantMap> match;
    // The server id wins: a model with id_backend 7 and local id 3 is matched only by id_backend
    // 7. Name and type are the match only when neither id is usable.
    if (hasId(model.idBackend))
      match = Sql::selectOne(QStringLiteral("SELECT id FROM print_templates WHERE id_backend = ? LIMIT 1"), {*model.idBackend});
    else if (model.id && *model.id > 0)
      match = Sql::selectOne(QStringLiteral("SELECT id FROM print_templates WHERE id = ? LIMIT 1"), {*model.id});
    else
      match = Sql::selectOne(QStringLiteral("SELECT id FROM print_templates WHERE name = ? AND type = ? LIMIT 1"),
                             {model.name, model.type});
    QVariantMap values = model.toMap();
    // Without "id", the update leaves the key unchanged, and the insert lets the database assign
    // it.
    values.remove(QStringLiteral("id"));
    if (match) {
      const qint64 id = match->value(QStringLiteral("id")).toLongLong();
      Sql::update(kTable, values, QStringLiteral("id = ?"), {id});
      model.id = id;
    } else {
      model.id = Sql::insert(kTable, values, Sql::Conflict::None);
    }
    // The commit is reached only after both the lookup and the write succeed; a throw leaves
    // before it.
    transaction.commit();
    return model;
  } catch (const std::exception& e) {
    qDebug().noquote() << QStringLiteral("LỖI KHI LƯU Product: ") + QString::fromUtf8(e.what());
    // Rethrows after logging, so the caller still sees the failure.
    throw;
  }
}

void PrintTemplateModel::resetAllDefault() {
  Sql::update(kTable, {{QStringLiteral("is_default"), 0}}, QStringLiteral("is_default = 1"), {});
}

int PrintTemplateModel::deleteMultipleByIds(const QList<qint64>& ids) { return Sql::removeByIds(kTable, ids); }
