#include "config/network.h"

QNetworkAccessManager& networkManager() {
  // One per thread: a manager must live in the thread that uses it.
  // Never destroyed: clients may still hold replies while the application shuts down.
  thread_local auto* manager = new QNetworkAccessManager;
  return *manager;
}
