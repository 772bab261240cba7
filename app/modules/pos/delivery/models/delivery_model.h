#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

#include "config/record_values.h"

// A shipping carrier (table pos_deliveries): name, description, the address of its API
// with the key and secret for it, and a default mark (several carriers may carry it).
//
// The key and the secret are credentials: they live only in the secure store and the
// columns api_key and api_secret are written NULL. Their store keys are made from a
// random reference kept in the row (credential_ref), never from the local id: a local id
// comes back for another carrier once the database is replaced (a restore), a random
// reference does not. A row without a reference (an older file) is read with the plain
// values of its columns and gets a reference at its next save, which moves them into the
// store; an entry stored under a bare local id by an older version is never read.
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
  // The row's reference to its stored credentials (read only; a save keeps the row's own).
  RecordValue::OptText credentialRef;

  static constexpr int kPageSize = 20;

  // The row's own values (a plain key or secret of an older file included); `isDefault`
  // from true, 1 or "1".
  static DeliveryModel fromMap(const QVariantMap& row);
  // The row as saved: the credentials NULL, synced 0, no times (updated_at keeps the
  // time of the insert) and no credential reference (the save sets it).
  QVariantMap toMap() const;
  // The record as the POS back-end server names it (nothing sends it yet).
  // {"id" (server id), "name", "description", "api_url", "api_key", "api_secret",
  // "is_default"} in this order.
  Json toApiMap() const;

  // The 20 newest carriers with their credentials. A failure reaches the caller.
  static QList<DeliveryModel> getPage();
  static std::optional<DeliveryModel> find(qint64 id);
  // Inserts a carrier without id (setting it) or updates the row of its id, and stores
  // its key and secret, as one unit: when the secrets cannot be stored the row is not
  // written either. Throws DatabaseError then. The row keeps its credential reference,
  // or gets a new one; entries of an older version under its bare local id are removed.
  static DeliveryModel& save(DeliveryModel& carrier);
  // Deletes the rows and their secrets as one unit; the number of rows deleted.
  static int deleteMultipleByIds(const QList<qint64>& ids);

  // The secure-store keys of the credentials of the row with this reference.
  static QString apiKeyStoreKey(const QString& credentialRef);
  static QString apiSecretStoreKey(const QString& credentialRef);
  // The keys an older version used, made from the bare local id: never read, only removed.
  static QString legacyApiKeyStoreKey(qint64 id);
  static QString legacyApiSecretStoreKey(qint64 id);
};

Q_DECLARE_METATYPE(DeliveryModel)
