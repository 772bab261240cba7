/*
 * Converts advertisements between the server's JSON maps, AdvModel values and rows of the advs
 * table, and stores a downloaded list. fromMap checks each field through the strict readers and
 * throws DatabaseError on a wrong kind; toMap builds the row to write. saveAll goes through the
 * list one item at a time, saving each picture before building that record. Only after every item
 * has succeeded does it hand the collected records and rows to storeRows, which writes them in one
 * transaction.
 */
#include "modules/advs/models/adv_model.h"

#include <QDebug>
#include <QPromise>
#include <memory>

#include "config/async.h"
#include "config/format_helpers.h"
#include "config/json.h"
#include "config/sql.h"

using namespace RecordValue;

namespace {
QDateTime dateOf(const QVariantMap& map, const char* key) {
  const QVariant value = map.value(QLatin1String(key));
  const OptText text = strictText(value, key);
  return text ? parseDateTime(*text) : QDateTime();
}

OptInt objectIdOf(const QVariant& value) {
  // A stored NULL reads as a null text: no object, not a bad one.
  if (value.typeId() == QMetaType::QString && value.toString().isNull()) return std::nullopt;
  // A text id is parsed after trimming: " 42 " gives 42, while "4a" throws. Any other kind is left
  // to strictInt.
  if (value.typeId() == QMetaType::QString) {
    bool ok = false;
    const qint64 id = value.toString().trimmed().toLongLong(&ok);
    if (!ok) throw DatabaseError(QStringLiteral("\"object_id\" is not a whole number: %1").arg(value.toString()));
    return id;
  }
  return strictInt(value, "object_id");
}

// The picture's address as the server's two parts give it, joined as texts.
QString partText(const QVariant& value) {
  // An absent or null part becomes the word null in the address. For example, a serve part S and
  // an image /p.png give S/app/p.png.
  if (!value.isValid() || value.isNull()) return QStringLiteral("null");
  return value.toString();
}
}  // namespace

AdvModel AdvModel::fromMap(const QVariantMap& map) {
  AdvModel model;
  const OptInt id = strictInt(map.value(QStringLiteral("id")), "id");
  // id and name are the only required fields; every other field may be absent.
  if (!id) throw DatabaseError(QStringLiteral("\"id\" is missing"));
  model.id = *id;
  const OptText name = strictText(map.value(QStringLiteral("name")), "name");
  if (!name) throw DatabaseError(QStringLiteral("\"name\" is missing"));
  model.name = *name;
  model.description = strictText(map.value(QStringLiteral("description")), "description");
  model.objectModel = strictText(map.value(QStringLiteral("object_model")), "object_model");
  model.objectId = objectIdOf(map.value(QStringLiteral("object_id")));
  model.url = strictText(map.value(QStringLiteral("url")), "url");
  model.image = strictText(map.value(QStringLiteral("image")), "image");
  model.serveUrl = strictText(map.value(QStringLiteral("serve_url")), "serve_url");
  model.startDate = dateOf(map, "start_date");
  model.endDate = dateOf(map, "end_date");
  model.createdAt = dateOf(map, "created_at");
  dateOf(map, "updated_at");  // read for its kind, not kept
  return model;
}

QVariantMap AdvModel::toMap(const QString& localImagePath) const {
  // The image column gets the local path rather than the server path kept in image, and a null
  // path is stored as an empty text.
  return {
      {QStringLiteral("name"), name},
      {QStringLiteral("description"), var(description)},
      {QStringLiteral("image"), localImagePath.isNull() ? QString("") : localImagePath},
      {QStringLiteral("object_model"), var(objectModel)},
      {QStringLiteral("object_id"), var(objectId)},
      {QStringLiteral("url"), var(url)},
      {QStringLiteral("serve_url"), var(serveUrl)},
      {QStringLiteral("start_date"), formatDateTimeSave(startDate)},
      {QStringLiteral("end_date"), formatDateTimeSave(endDate)},
      {QStringLiteral("created_at"), formatDateTimeSave(createdAt)},
      {QStringLiteral("updated_at"), QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"))},
  };
}

QDateTime AdvModel::getLastUpdated() {
  // The newest value is picked by ordering the stored texts. With no rows the scalar is null and
  // the result is invalid.
  const QVariant value = Sql::scalar(
      QStringLiteral("SELECT updated_at FROM advs WHERE updated_at IS NOT NULL ORDER BY updated_at DESC LIMIT 1"));
  if (value.isNull()) return {};
  return parseDateTime(value.toString());
}

QList<AdvModel> AdvModel::getAdvByModel(const QString& objectModel) {
  try {
    return Sql::selectRecords<AdvModel>(
        QStringLiteral("SELECT * FROM advs WHERE object_model = ? ORDER BY id DESC LIMIT 3"), {objectModel});
  } catch (const DatabaseError& e) {
    qDebug().noquote() << QStringLiteral("❌ Lỗi getAdvByModel: ") + e.text();
    return {};
  }
}

void AdvModel::storeRows(const QList<AdvModel>& records, const QList<QVariantMap>& rows) {
  // Looked up before anything is written, as one download: two entries of one name and
  // place in the same list both become rows. The look-ups run under the write lock, so
  // the rows they find are still the stored ones when they are updated.
  SqlTransaction transaction;
  // existing[i] belongs to records[i] and rows[i]: saveAll appends to both lists together, so the
  // indexes line up.
  QList<QVariant> existing;
  for (const AdvModel& record : records)
    existing.append(Sql::scalar(QStringLiteral("SELECT id FROM advs WHERE name = ? AND object_model = ? LIMIT 1"),
                                {record.name, var(record.objectModel)}));
  for (int i = 0; i < rows.size(); ++i) {
    // A found id updates that row, matched by name and place; otherwise the row is inserted,
    // ignoring a conflict.
    if (!existing[i].isNull())
      Sql::update(QStringLiteral("advs"), rows[i], QStringLiteral("id = ?"), {existing[i]});
    else
      Sql::insert(QStringLiteral("advs"), rows[i], Sql::Conflict::Ignore);
  }
  transaction.commit();
}

QFuture<QString> AdvModel::saveAll(const QVariantList& items, const PictureSaver& savePicture) {
  if (!savePicture) return readyFuture(QStringLiteral("no picture saver was handed over"));
  // Everything the chain needs lives in one shared State, kept alive by the continuations that
  // capture it until the last step finishes.
  struct State {
    QVariantList items;
    QList<AdvModel> records;
    QList<QVariantMap> rows;
    PictureSaver savePicture;
    QPromise<QString> promise;
    std::function<void(int)> next;
  };
  auto state = std::make_shared<State>();
  state->items = items;
  state->savePicture = savePicture;
  state->promise.start();
  QFuture<QString> future = state->promise.future();
  // next holds a copy of state, so State keeps itself alive. Clearing next when the chain ends
  // breaks that cycle and lets State be freed.
  state->next = [state](int index) {
    auto fail = [state](const QString& error) {
      // An empty error is replaced with a message, so a null result always means success.
      state->promise.addResult(error.isEmpty() ? QStringLiteral("storing failed") : error);
      state->promise.finish();
      state->next = nullptr;
    };
    // Past the last item, every picture is saved and every record built; only now is anything
    // written.
    if (index >= state->items.size()) {
      try {
        storeRows(state->records, state->rows);
      } catch (const DatabaseError& e) {
        return fail(e.text());
      }
      state->promise.addResult(QString());
      state->promise.finish();
      state->next = nullptr;
      return;
    }
    const QVariantMap item = state->items[index].toMap();
    const QString address = partText(item.value(QStringLiteral("image_serve"))) + QStringLiteral("/app") +
                            partText(item.value(QStringLiteral("image")));
    state->savePicture(address).then([state, item, index, fail](const QString& path) {
      try {
        // The kind is checked on the original entry, because toMap turns a non-object into an
        // empty map.
        if (state->items[index].typeId() != QMetaType::QVariantMap) throw DatabaseError(QStringLiteral("an advertisement is not an object"));
        const AdvModel record = fromMap(item);
        state->records.append(record);
        state->rows.append(record.toMap(path));
      } catch (const DatabaseError& e) {
        return fail(e.text());
      }
      // The next item starts only after this picture is saved, so pictures are saved strictly one
      // after another.
      state->next(index + 1);
    });
  };
  state->next(0);
  return future;
}
