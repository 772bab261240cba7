#pragma once

// The requests of the community area to the community server: base address from the
// installation settings ("community_server_url"), "Accept: application/json", query
// values percent-encoded, and the community token as bearer only where a call needs it.
// The login of the community form client does not go through here.

#include <QFuture>
#include <QList>
#include <QPair>
#include <QString>

#include "config/http_client.h"

namespace CommunityApi {

using Query = QList<QPair<QString, QString>>;

struct Options {
  QString bearer;             // sent as "Authorization: Bearer ..." when not empty
  bool contentType = false;   // also "Content-Type: application/json" (the advertisement list)
};

// GET base + `path` + "?" + the query. A missing base address sends nothing and gives
// NotConfigured with the message naming the setting.
QFuture<HttpReply> get(const QString& path, const Query& query = {}, const Options& options = {});

// "a=1&b=x%20y": every value percent-encoded, "+" included.
QString encodeQuery(const Query& query);

}  // namespace CommunityApi
