#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

#include "config/record_values.h"

// A shipping carrier (table pos_deliveries): name, description, the address of its API
// with the key and secret for it, and a default mark (several carriers may carry it).
//
// The key and the secret are credentials: they live only in the secure store, under keys
// made from the carrier's local id, and the columns api_key and api_secret are written
// NULL. A row of an older file that still holds a plain value is read with it, and the
// value moves into the store at the carrier's next save.
class DeliveryModel {
 public:
  bool isExpanded = false;  // list-row flag, not stored
  RecordValue::OptInt id;
  RecordValue::OptInt idBackend;
  QString name;
  RecordValue::OptText description;
  RecordValue::OptText apiUrl;
  RecordValue::OptText apiSecret;
  RecordValue::OptText apiKey;
  bool isDefault = false;

  static constexpr int kPageSize = 20;

  // The row's own values (a plain key or secret of an older file included); `isDefault`
  // from true, 1 or "1".
  static DeliveryModel fromMap(const QVariantMap& row);
  // The row as saved: the credentials NULL, synced 0, no times (updated_at keeps the
  // time of the insert).
  QVariantMap toMap() const;

  // The 20 newest carriers with their credentials. A failure reaches the caller.
  static QList<DeliveryModel> getPage();
  static std::optional<DeliveryModel> find(qint64 id);
  // Inserts a carrier without id (setting it) or updates the row of its id, and stores
  // its key and secret, as one unit: when the secrets cannot be stored the row is not
  // written either. Throws DatabaseError then.
  static DeliveryModel& save(DeliveryModel& carrier);
  // Deletes the rows and their secrets as one unit; the number of rows deleted.
  static int deleteMultipleByIds(const QList<qint64>& ids);

  // The secure-store keys of a carrier's credentials.
  static QString apiKeyStoreKey(qint64 id);
  static QString apiSecretStoreKey(qint64 id);
};

Q_DECLARE_METATYPE(DeliveryModel)
