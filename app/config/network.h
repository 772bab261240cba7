#pragma once

#include <QNetworkAccessManager>

// The one network access manager of the UI thread, shared by every server client.
QNetworkAccessManager& networkManager();
