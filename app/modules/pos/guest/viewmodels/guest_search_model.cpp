#include "modules/pos/guest/viewmodels/guest_search_model.h"

#include <QDebug>
#include <algorithm>
#include <exception>

void GuestSearchModel::search(const QString& text) {
  QList<GuestModel> found;
  try {
    // The query runs before beginResetModel, so a failing search leaves the rows and any attached
    // view untouched.
    found = GuestModel::searchByKeyword(text);
  } catch (const std::exception& e) {
    qDebug().noquote() << "❌ Lỗi search guest: " + QString::fromUtf8(e.what());
    return;
  }
  // The whole result is swapped in a single model reset.
  beginResetModel();
  results_ = std::move(found);
  endResetModel();
}

// A flat list: any valid parent has no children.
int GuestSearchModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(results_.size()); }

QVariant GuestSearchModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= results_.size()) return {};
  const GuestModel& customer = results_.at(index.row());
  switch (role) {
    case Qt::DisplayRole: {
      const QString shortName = customer.nameSort.value_or(QString());
      // An empty short name falls back to the full name.
      return shortName.isEmpty() ? customer.name : shortName;
    }
    case PhoneRole:
      return customer.phone.value_or(QString());
    case RatingRole:
      // Ratings are held to 0 to 5: a stored 7 shows as 5, and a missing or negative rating shows
      // as 0.
      return int(std::clamp<qint64>(customer.customerRating.value_or(0), 0, 5));
    default:
      return {};
  }
}
