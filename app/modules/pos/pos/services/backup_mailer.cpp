/*
 * Sends one backup e-mail through libcurl's SMTP support: a plain-text body plus one file
 * attachment read from disk. The public send wraps the blocking sendNow in a pool task, so the
 * transfer runs off the calling thread and the outcome comes back as a future. sendNow holds the
 * curl handle, both string lists and the MIME tree in unique_ptrs with libcurl's own free
 * functions, so every early return releases them. Failures come back as a report text with sent
 * left false.
 */
#include "modules/pos/pos/services/backup_mailer.h"
#include "config/async.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace {

MailOutcome sendNow(const BackupMail& mail) {
  static std::once_flag initialised;
  // curl_global_init must run once per process before any handle is used; call_once makes the
  // first send do it even when several pool threads start at the same moment.
  std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

  MailOutcome outcome;
  std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), &curl_easy_cleanup);
  if (!curl) {
    outcome.report = QStringLiteral("mail client not available");
    return outcome;
  }
  CURL* c = curl.get();
  const QByteArray url = QStringLiteral("smtp://%1:%2").arg(mail.host).arg(mail.port).toUtf8();
  const QByteArray ca = mail.caFile.toUtf8();
  const QByteArray user = mail.username.toUtf8();
  const QByteArray password = mail.password.toUtf8();
  // The angle brackets give the address form that SMTP's MAIL FROM and RCPT TO commands expect.
  const QByteArray from = "<" + mail.from.toUtf8() + ">";
  const QByteArray to = "<" + mail.to.toUtf8() + ">";

  curl_easy_setopt(c, CURLOPT_URL, url.constData());
  // STARTTLS or nothing: a server that does not offer it never sees the login.
  curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  // Peer verification checks the certificate chain; the value 2 also requires the certificate's
  // name to match the host.
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  // An empty caFile leaves libcurl's default certificate bundle in use.
  if (!ca.isEmpty()) curl_easy_setopt(c, CURLOPT_CAINFO, ca.constData());
  curl_easy_setopt(c, CURLOPT_VERBOSE, 0L);  // the login would be in the trace
  // Stops libcurl from using signals for its timeouts, which a worker thread in a multi-threaded
  // process needs.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 30L);
  // A server that stops answering ends the send instead of hanging it for good.
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  // Together with the limit above: less than 1 byte per second for 60 seconds aborts the transfer.
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, 60L);
  curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
  curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
  curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());

  std::unique_ptr<curl_slist, void (*)(curl_slist*)> recipients(curl_slist_append(nullptr, to.constData()),
                                                                 &curl_slist_free_all);
  curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());

  // fromName X and from Y give the header "From: X <Y>".
  const QByteArray fromHeader = "From: " + mail.fromName.toUtf8() + " " + from;
  const QByteArray toHeader = "To: " + to;
  const QByteArray subjectHeader = "Subject: " + mail.subject.toUtf8();
  curl_slist* headerList = nullptr;
  headerList = curl_slist_append(headerList, fromHeader.constData());
  headerList = curl_slist_append(headerList, toHeader.constData());
  headerList = curl_slist_append(headerList, subjectHeader.constData());
  std::unique_ptr<curl_slist, void (*)(curl_slist*)> headers(headerList, &curl_slist_free_all);
  // With a MIME post, CURLOPT_HTTPHEADER supplies the top-level mail headers for SMTP.
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

  std::unique_ptr<curl_mime, void (*)(curl_mime*)> mime(curl_mime_init(c), &curl_mime_free);
  const QByteArray body = mail.body.toUtf8();
  curl_mimepart* text = curl_mime_addpart(mime.get());
  curl_mime_data(text, body.constData(), size_t(body.size()));
  curl_mime_type(text, "text/plain; charset=utf-8");
  // 8bit sends the UTF-8 text unencoded; the attachment below uses base64 instead.
  curl_mime_encoder(text, "8bit");
  curl_mimepart* file = curl_mime_addpart(mime.get());
  const QByteArray path = mail.attachmentPath.toUtf8();
  const QByteArray name = mail.attachmentName.toUtf8();
  // An unreadable path ends the send here, before any connection is opened.
  if (curl_mime_filedata(file, path.constData()) != CURLE_OK) {
    outcome.report = QStringLiteral("attachment not readable");
    return outcome;
  }
  curl_mime_filename(file, name.constData());
  curl_mime_type(file, "application/json");
  curl_mime_encoder(file, "base64");
  curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());

  // Blocking call: connects, upgrades with STARTTLS, logs in and transfers the message.
  const CURLcode code = curl_easy_perform(c);
  long reply = 0;
  // The reply code is read before the result is checked; on success it is the server's last reply,
  // reported as, for example, "250 sent to" followed by the recipient.
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &reply);
  if (code != CURLE_OK) {
    // The report holds curl's error text and its numeric code, never the login.
    outcome.report = QStringLiteral("%1 (%2)").arg(QString::fromUtf8(curl_easy_strerror(code))).arg(int(code));
    return outcome;
  }
  outcome.sent = true;
  outcome.report = QStringLiteral("%1 sent to %2").arg(reply).arg(mail.to);
  return outcome;
}

}  // namespace

// The lambda captures the mail by value, so the task works on its own copy once the caller's
// object is gone.
QFuture<MailOutcome> BackupMailer::send(const BackupMail& mail) { return Async::runInPool([mail] { return sendNow(mail); }); }
