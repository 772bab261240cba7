#pragma once

#include <QByteArray>
#include <QFuture>
#include <QString>

class QUrl;

namespace galleries {

// Fetches one picture. Addresses on the file server get its bearer token (renewed when
// the stored one has expired, and once more after a 401); addresses on any other host
// are fetched without it, and no redirect carries it elsewhere. Gives the bytes as
// received for status 200, else a null array (also for a failed request, a missing token
// or an address that is not http(s)).
QFuture<QByteArray> fetchTokenImage(const QString& address);

// Whether `address` lies on the file server (same scheme, host and port).
bool isFileServerAddress(const QUrl& address);

}  // namespace galleries
