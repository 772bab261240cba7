#pragma once

#include <QString>

#include "config/async.h"
#include "config/view_model.h"

namespace pos {

// The POS back-end login state behind the hub's and the till's login and sync buttons:
// whether a usable POS token is stored, the login, the full download of the shop's
// configuration, categories, products, customers and sales ("/api/pos") and the full
// upload of the backup document ("/api/pos/import"). One per visit of "/pos-action" or
// "/pos"; after disposal it finishes its work but never notifies.
class ApiLoadViewModel : public ViewModel {
  Q_OBJECT
 public:
  using ViewModel::ViewModel;

  // isLoading() (the base's flag): a login or a download is running.
  bool isUploading = false;
  // While a download stores its answer: records gone through, of all the answer holds.
  int downloadDone = 0;
  int downloadTotal = 0;
  // The last error text of an operation; no screen shows it.
  QString errorMessage;
  bool isLoggedIn = false;
  bool isChecking = false;

  // Reads the stored POS token's view: logged in when one is stored and its "expiresIn"
  // is at least 1 second. Notifies when the check starts and when it ends; a check that
  // ends after disposal changes nothing.
  void checkLogin();

  // With a stored token record: (true, "login_pos_success") without a request, whatever
  // its expiry. Without one: the POS login (LoginPosController::ApiGoLogin), giving
  // "login_pos_success" or the login's own failure message. A damaged record: (false,
  // "error", the error as data).
  NotifyFuture ApiPosLogin();

  // GET "/api/pos" and store its five parts in order. (true, "data_synchronization",
  // {"stored": n, "skipped": m}), m counting the records left out for a whole number
  // beyond 64 bits; (false, "user_not_login") without a token; (false, "error", status)
  // for another status; (false, error, error) for any other failure, records stored so
  // far kept. An answer over the download's size limit, or one that a redirect brought
  // from another server than the configured one, stores nothing and fails.
  // The answer is parsed and stored on workers (the secret settings of its configuration
  // go to the secure store on the UI thread first); downloadDone/downloadTotal tell the
  // progress. While a download
  // runs (started here or by another view model) a second one is refused with (false,
  // "download_in_progress"). After disposal the download still ends, without notifying.
  NotifyFuture ApiSys();

  // The largest answer of the full download: Network::kLargeAnswerLimit. Tests lower it;
  // 0 restores it.
  static void setDownloadAnswerLimit(qint64 bytes);

  // Builds the backup document and POSTs it as the body of "/api/pos/import". The token
  // is checked first, so a shop without a login builds no document. (true,
  // "data_synchronization") for 200; (false, "error", status) for another status;
  // (false, "user_not_login"); (false, "error", error) for any other failure.
  NotifyFuture uploadToServe();

 private:
  void setUploading(bool uploading);
};

}  // namespace pos
