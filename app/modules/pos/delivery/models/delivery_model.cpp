#include "modules/pos/delivery/models/delivery_model.h"

#include <QRandomGenerator>

#include "config/secure_store.h"
#include "config/sql.h"

using namespace RecordValue;

namespace {
const QString kTable = QStringLiteral("pos_deliveries");

bool readDefault(const QVariant& value) {
  if (value.typeId() == QMetaType::Bool) return value.toBool();
  if (value.typeId() == QMetaType::QString) return value.toString() == QStringLiteral("1");
  return !value.isNull() && value.canConvert<qlonglong>() && value.toLongLong() == 1;
}

// Empty credentials are removed from the store rather than kept as empty texts.
std::optional<QString> storeValue(const OptText& value) {
  if (!value || value->isEmpty()) return std::nullopt;
  return value;
}

bool hasRef(const OptText& ref) { return ref && !ref->isEmpty(); }

// 128 random bits: unique across every database this store will ever see.
QString newCredentialRef() {
  QByteArray bytes(16, Qt::Uninitialized);
  QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / int(sizeof(quint32)));
  return QString::fromLatin1(bytes.toHex());
}

// The stored credentials of a row that holds a reference; a row without one has only the
// plain values of its columns (an older file), and no store entry is ever read for it.
void withCredentials(DeliveryModel& carrier) {
  if (!hasRef(carrier.credentialRef)) return;
  SecureStore& store = SecureStore::instance();
  if (auto key = store.read(DeliveryModel::apiKeyStoreKey(*carrier.credentialRef))) carrier.apiKey = key;
  if (auto secret = store.read(DeliveryModel::apiSecretStoreKey(*carrier.credentialRef))) carrier.apiSecret = secret;
}

// The store entries of the given rows (by reference, and an older version's by local id),
// all set to be removed.
QMap<QString, std::optional<QString>> removalsOf(const QList<qint64>& ids, const QStringList& refs) {
  QMap<QString, std::optional<QString>> removals;
  for (qint64 id : ids) {
    removals.insert(DeliveryModel::legacyApiKeyStoreKey(id), std::nullopt);
    removals.insert(DeliveryModel::legacyApiSecretStoreKey(id), std::nullopt);
  }
  for (const QString& ref : refs) {
    removals.insert(DeliveryModel::apiKeyStoreKey(ref), std::nullopt);
    removals.insert(DeliveryModel::apiSecretStoreKey(ref), std::nullopt);
  }
  return removals;
}

// What the store holds now under the keys of `changes`, to put back when the row's write
// fails after the store's.
QMap<QString, std::optional<QString>> currentValues(const QMap<QString, std::optional<QString>>& changes) {
  QMap<QString, std::optional<QString>> before;
  for (auto it = changes.cbegin(); it != changes.cend(); ++it) before.insert(it.key(), SecureStore::instance().read(it.key()));
  return before;
}
}  // namespace

QString DeliveryModel::apiKeyStoreKey(const QString& credentialRef) {
  return QStringLiteral("delivery_ref_%1_api_key").arg(credentialRef);
}
QString DeliveryModel::apiSecretStoreKey(const QString& credentialRef) {
  return QStringLiteral("delivery_ref_%1_api_secret").arg(credentialRef);
}
QString DeliveryModel::legacyApiKeyStoreKey(qint64 id) { return QStringLiteral("delivery_%1_api_key").arg(id); }
QString DeliveryModel::legacyApiSecretStoreKey(qint64 id) { return QStringLiteral("delivery_%1_api_secret").arg(id); }

DeliveryModel DeliveryModel::fromMap(const QVariantMap& row) {
  DeliveryModel d;
  d.id = optInt(row.value(QStringLiteral("id")));
  d.idBackend = optInt(row.value(QStringLiteral("id_backend")));
  d.name = textOr(row.value(QStringLiteral("name")));
  d.description = optText(row.value(QStringLiteral("description")));
  d.apiUrl = optText(row.value(QStringLiteral("api_url")));
  d.apiKey = optText(row.value(QStringLiteral("api_key")));
  d.apiSecret = optText(row.value(QStringLiteral("api_secret")));
  d.isDefault = readDefault(row.value(QStringLiteral("is_default")));
  d.credentialRef = optText(row.value(QStringLiteral("credential_ref")));
  return d;
}

QVariantMap DeliveryModel::toMap() const {
  return {
      {QStringLiteral("id"), var(id)},
      {QStringLiteral("id_backend"), var(idBackend)},
      {QStringLiteral("name"), name},
      {QStringLiteral("description"), var(description)},
      {QStringLiteral("api_url"), var(apiUrl)},
      {QStringLiteral("api_key"), QVariant()},
      {QStringLiteral("api_secret"), QVariant()},
      {QStringLiteral("is_default"), isDefault ? 1 : 0},
      {QStringLiteral("synced"), 0},
  };
}

Json DeliveryModel::toApiMap() const {
  Json j = Json::object();
  j["id"] = json(idBackend);
  j["name"] = json(name);
  j["description"] = json(description);
  j["api_url"] = json(apiUrl);
  j["api_key"] = json(apiKey);
  j["api_secret"] = json(apiSecret);
  j["is_default"] = isDefault;
  return j;
}

QList<DeliveryModel> DeliveryModel::getPage() {
  QList<DeliveryModel> carriers = Sql::selectRecords<DeliveryModel>(
      QStringLiteral("SELECT * FROM pos_deliveries ORDER BY id DESC LIMIT ?"), {kPageSize});
  for (DeliveryModel& carrier : carriers) withCredentials(carrier);
  return carriers;
}

std::optional<DeliveryModel> DeliveryModel::find(qint64 id) {
  std::optional<DeliveryModel> carrier =
      Sql::selectRecord<DeliveryModel>(QStringLiteral("SELECT * FROM pos_deliveries WHERE id = ? LIMIT 1"), {id});
  if (carrier) withCredentials(*carrier);
  return carrier;
}

DeliveryModel& DeliveryModel::save(DeliveryModel& carrier) {
  SqlTransaction transaction;
  QVariantMap values = carrier.toMap();
  std::optional<qint64> id = hasId(carrier.id) ? carrier.id : std::nullopt;
  if (!id) values.remove(QStringLiteral("id"));
  // The row's own reference, never one the caller brings: a record from a form or from
  // another database must not point this row at another carrier's entries.
  OptText ref;
  if (id) ref = optText(Sql::scalar(QStringLiteral("SELECT credential_ref FROM pos_deliveries WHERE id = ?"), {*id}));
  if (!hasRef(ref)) ref = newCredentialRef();
  values.insert(QStringLiteral("credential_ref"), *ref);
  Sql::saveById(kTable, values, id);

  QMap<QString, std::optional<QString>> changes = removalsOf({*id}, {});
  changes.insert(apiKeyStoreKey(*ref), storeValue(carrier.apiKey));
  changes.insert(apiSecretStoreKey(*ref), storeValue(carrier.apiSecret));
  const QMap<QString, std::optional<QString>> before = currentValues(changes);
  if (!SecureStore::instance().apply(changes))
    throw DatabaseError(QStringLiteral("The carrier's credentials could not be stored"));
  try {
    transaction.commit();
  } catch (...) {
    // The row stays as it was: so do its secrets.
    SecureStore::instance().apply(before);
    throw;
  }
  carrier.id = id;
  carrier.credentialRef = ref;
  return carrier;
}

int DeliveryModel::deleteMultipleByIds(const QList<qint64>& ids) {
  if (ids.isEmpty()) return 0;
  SqlTransaction transaction;
  QVariantList args;
  for (qint64 id : ids) args << id;
  QStringList refs;
  for (const QVariantMap& row : Sql::select(QStringLiteral("SELECT credential_ref FROM pos_deliveries WHERE id IN (%1) "
                                                           "AND credential_ref IS NOT NULL")
                                                .arg(Sql::placeholders(ids.size())),
                                            args))
    refs << row.value(QStringLiteral("credential_ref")).toString();
  const int deleted = Sql::removeByIds(kTable, ids);
  if (!SecureStore::instance().apply(removalsOf(ids, refs)))
    throw DatabaseError(QStringLiteral("The carriers' credentials could not be removed"));
  transaction.commit();
  return deleted;
}
