#pragma once

#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

#include "config/record_values.h"

// An advertisement of the community server for one place of the program ("POS" the sell
// screen, "Category" the community index), from the server's JSON or a row of `advs`.
struct AdvModel {
  qint64 id = 0;  // the server's id in JSON, the local row id in a row
  QString name;
  RecordValue::OptText description;  // HTML
  RecordValue::OptText objectModel;
  RecordValue::OptInt objectId;
  RecordValue::OptText url;
  RecordValue::OptText image;  // server path in JSON; local file path (or "") in a row
  RecordValue::OptText serveUrl;
  QDateTime startDate;  // invalid = none
  QDateTime endDate;
  QDateTime createdAt;

  // Throws DatabaseError unless "id" is whole and "name" a text; "object_id" may be a
  // whole number or a text holding one; a date text that does not parse counts as none.
  static AdvModel fromMap(const QVariantMap& map);
  // The `advs` row given the local picture path (null -> ""): dates in the stored time
  // form (now for a missing one), updated_at now as local ISO with milliseconds; neither
  // id nor id_backend.
  QVariantMap toMap(const QString& localImagePath) const;

  // The newest updated_at of the stored advertisements; invalid when none or unreadable.
  static QDateTime getLastUpdated();
  // Up to three advertisements of a place, the most recently inserted first. An error
  // gives an empty list (the places that show them simply show none).
  static QList<AdvModel> getAdvByModel(const QString& objectModel);
  // Saves one advertisement picture from its address; gives the saved file's path, or a
  // null text when it cannot be saved. The pictures module, above the models, does that
  // work: the caller hands it over.
  using PictureSaver = std::function<QFuture<QString>(const QString& address)>;
  // Stores downloaded advertisements with their pictures (saved one after another with
  // `savePicture`). A record that fromMap rejects stores nothing of the list (pictures
  // already saved stay). The future gives the error, or a null text when everything is
  // stored; without a saver nothing is stored and the future gives the reason.
  static QFuture<QString> saveAll(const QVariantList& items, const PictureSaver& savePicture);
  // The rows of a list whose pictures are saved, in one transaction: all look-ups by name
  // and place first, then every update or insert. Throws DatabaseError.
  static void storeRows(const QList<AdvModel>& records, const QList<QVariantMap>& rows);
};
