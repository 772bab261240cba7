#include "modules/pos/delivery/models/delivery_model.h"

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

// The stored credential, else the plain value an older row still holds.
OptText storedOr(const QString& storeKey, const OptText& column) {
  if (std::optional<QString> stored = SecureStore::instance().read(storeKey)) return stored;
  return column;
}

// Empty credentials are removed from the store rather than kept as empty texts.
std::optional<QString> storeValue(const OptText& value) {
  if (!value || value->isEmpty()) return std::nullopt;
  return value;
}

QMap<QString, std::optional<QString>> storedSecrets(qint64 id) {
  SecureStore& store = SecureStore::instance();
  return {{DeliveryModel::apiKeyStoreKey(id), store.read(DeliveryModel::apiKeyStoreKey(id))},
          {DeliveryModel::apiSecretStoreKey(id), store.read(DeliveryModel::apiSecretStoreKey(id))}};
}

void withCredentials(DeliveryModel& carrier) {
  if (!carrier.id) return;
  carrier.apiKey = storedOr(DeliveryModel::apiKeyStoreKey(*carrier.id), carrier.apiKey);
  carrier.apiSecret = storedOr(DeliveryModel::apiSecretStoreKey(*carrier.id), carrier.apiSecret);
}
}  // namespace

QString DeliveryModel::apiKeyStoreKey(qint64 id) { return QStringLiteral("delivery_%1_api_key").arg(id); }
QString DeliveryModel::apiSecretStoreKey(qint64 id) { return QStringLiteral("delivery_%1_api_secret").arg(id); }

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
  Sql::saveById(kTable, values, id);
  const QMap<QString, std::optional<QString>> before = storedSecrets(*id);
  if (!SecureStore::instance().apply({{apiKeyStoreKey(*id), storeValue(carrier.apiKey)},
                                      {apiSecretStoreKey(*id), storeValue(carrier.apiSecret)}}))
    throw DatabaseError(QStringLiteral("The carrier's credentials could not be stored"));
  try {
    transaction.commit();
  } catch (...) {
    // The row stays as it was: so do its secrets.
    SecureStore::instance().apply(before);
    throw;
  }
  carrier.id = id;
  return carrier;
}

int DeliveryModel::deleteMultipleByIds(const QList<qint64>& ids) {
  if (ids.isEmpty()) return 0;
  SqlTransaction transaction;
  const int deleted = Sql::removeByIds(kTable, ids);
  QMap<QString, std::optional<QString>> removals;
  for (qint64 id : ids) {
    removals.insert(apiKeyStoreKey(id), std::nullopt);
    removals.insert(apiSecretStoreKey(id), std::nullopt);
  }
  if (!SecureStore::instance().apply(removals))
    throw DatabaseError(QStringLiteral("The carriers' credentials could not be removed"));
  transaction.commit();
  return deleted;
}
