/*
 * Sends one mail over SMTP with libcurl and builds the header values that go with it. The send
 * method opens a handle, sets the server and TLS options, lists the envelope recipients, builds
 * the headers, assembles the MIME tree and only then performs the transfer. The handle refers to
 * the recipient list, the header list, the MIME tree and the error buffer without copying them, so
 * these must still exist while the transfer runs. Failures that are detected surface as
 * MailException, and success gives a short confirmation text.
 */
#include "pkg_simple_runner/smtp_mailer.hpp"

#include <curl/curl.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "pkg_core/vx_uuid_factory.hpp"
#include "pkg_simple_runner/report_mail.hpp"

namespace {

std::string envOr(const char* name, const std::string& fallback) {
  // A variable that is set but empty counts as set and yields an empty string, not the fallback.
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : fallback;
}

// Header values must not carry line breaks: a subject or name could otherwise add headers.
std::string oneLine(std::string text) {
  for (char& c : text) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  // Each break turns into one space, so a CR LF pair leaves two and the length stays the same.
  return text;
}

// Two recipients give two bracketed addresses parted by a comma and a space. Without recipients
// the result is empty, and send then leaves out the Cc header.
std::string addressList(const MailMessage& message) {
  std::string list;
  for (const auto& cc : message.ccRecipients) {
    if (!list.empty()) list += ", ";
    list += "<" + oneLine(cc) + ">";
  }
  return list;
}

// Ends the handle on every way out of send, including the exceptions thrown halfway.
struct CurlDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
// Freeing the outer tree also frees the subparts attached to it.
struct MimeDeleter {
  void operator()(curl_mime* mime) const { curl_mime_free(mime); }
};
struct ListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using SlistPtr = std::unique_ptr<curl_slist, ListDeleter>;

void append(SlistPtr& list, const std::string& line) {
  // On failure libcurl returns null and leaves the old list intact; the unique_ptr still owns it
  // and frees it while the exception travels up.
  curl_slist* grown = curl_slist_append(list.get(), line.c_str());
  if (grown == nullptr) throw MailException("out of memory");
  // For a list that already has entries, grown is the very pointer held here. Without the release,
  // reset would free the list it has just taken over.
  list.release();
  list.reset(grown);
}

}  // namespace

std::string mailDate(std::time_t when) {
  // Day and month names are fixed English words whatever the program's locale.
  static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::tm local{};
  localtime_r(&when, &local);
  // The offset is in seconds east of UTC and becomes minutes here. For example -12600 gives -210,
  // whose absolute value splits into 3 hours and 30 minutes, printed as -0330. The sign is printed
  // separately, so -1800 still comes out as -0030 although its hours are 0.
  const long offset = local.tm_gmtoff / 60;
  const long hours = (offset < 0 ? -offset : offset) / 60,
             minutes = (offset < 0 ? -offset : offset) % 60;
  char text[64];
  std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d %c%02ld%02ld",
                kDays[local.tm_wday], local.tm_mday, kMonths[local.tm_mon], local.tm_year + 1900,
                local.tm_hour, local.tm_min, local.tm_sec, offset < 0 ? '-' : '+', hours, minutes);
  return text;
}

std::string newMessageId(const std::string& senderAddress) {
  // The domain is what follows the last at sign, since a quoted local part may hold one too. With
  // no sign, or nothing after it, the host name is tried and then localhost, so the part after the
  // sign in the ID is not left empty.
  const auto at = senderAddress.rfind('@');
  std::string domain = at == std::string::npos ? std::string() : senderAddress.substr(at + 1);
  if (domain.empty()) domain = localHostName();
  if (domain.empty()) domain = "localhost";
  return "<" + VXUuidFactory::instance().newUuid() + "@" + oneLine(domain) + ">";
}

MailServer MailServer::fromEnvironment() {
  MailServer server;
  // A missing server is accepted here and leaves the host empty; send refuses it later.
  server.host = envOr("KV_MAIL_SERVER", "");
  const std::string port = envOr("KV_MAIL_PORT", "");
  // Without a port setting, the port keeps the value that MailServer starts with.
  if (!port.empty()) server.port = std::atoi(port.c_str());
  server.caFile = envOr("KV_MAIL_CA_FILE", "");
  return server;
}

std::string SmtpMailer::send(const MailMessage& message) const {
  if (server_.host.empty()) throw MailException("No mail server configured");
  std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
  if (!curl) throw MailException("cannot start a mail connection");
  CURL* h = curl.get();

  const std::string url = "smtp://" + server_.host + ":" + std::to_string(server_.port);
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  // The connection starts in plain SMTP and must switch to TLS; if the server cannot do so the
  // transfer fails instead of going on unencrypted.
  curl_easy_setopt(h, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  // The value 2 asks that the certificate carries the name of the host in the URL. A configured CA
  // file then decides which issuers the peer check accepts.
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!server_.caFile.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, server_.caFile.c_str());
  // libcurl reads both time limits as whole seconds, so the counts in server_ must be seconds.
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, static_cast<long>(server_.connectTimeout.count()));
  curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT,
                   static_cast<long>(server_.replyTimeout.count()));
  // Keeps libcurl from using signals for its timeouts, which would disturb a program with several
  // threads.
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);

  const std::string from = "<" + oneLine(message.from.address) + ">";
  curl_easy_setopt(h, CURLOPT_MAIL_FROM, from.c_str());
  SlistPtr recipients;
  // This envelope list decides who receives the mail; the To and Cc headers are only what the
  // reader sees. A Cc address therefore has to appear in both.
  append(recipients, "<" + oneLine(message.recipient) + ">");
  for (const auto& cc : message.ccRecipients) append(recipients, "<" + oneLine(cc) + ">");
  curl_easy_setopt(h, CURLOPT_MAIL_RCPT, recipients.get());

  SlistPtr headers;
  append(headers, "From: \"" + oneLine(message.from.name) + "\" " + from);
  append(headers, "To: <" + oneLine(message.recipient) + ">");
  if (!message.ccRecipients.empty()) append(headers, "Cc: " + addressList(message));
  append(headers, "Subject: " + oneLine(message.subject));
  append(headers, "Date: " + mailDate(std::time(nullptr)));
  append(headers, "Message-ID: " + newMessageId(message.from.address));
  append(headers, "MIME-Version: 1.0");
  // For a mail with a MIME body libcurl takes the message headers from this option, despite its
  // HTTP name.
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());

  std::unique_ptr<curl_mime, MimeDeleter> mime(curl_mime_init(h));
  curl_mime* alternative = curl_mime_init(h);
  // The plain text goes in before the HTML, because in multipart/alternative a later part is the
  // preferred one and a mail reader picks the last it can show.
  curl_mimepart* part = curl_mime_addpart(alternative);
  curl_mime_data(part, message.text.data(), message.text.size());
  curl_mime_type(part, "text/plain; charset=utf-8");
  curl_mime_encoder(part, "quoted-printable");
  part = curl_mime_addpart(alternative);
  curl_mime_data(part, message.html.data(), message.html.size());
  curl_mime_type(part, "text/html; charset=utf-8");
  curl_mime_encoder(part, "quoted-printable");
  part = curl_mime_addpart(mime.get());
  curl_mime_subparts(part, alternative);  // the outer mime owns it from here
  curl_mime_type(part, "multipart/alternative");
  SlistPtr inlineHeader;
  append(inlineHeader, "Content-Disposition: inline");
  // The final 1 passes ownership of the list to the part, so release must give it up here or it
  // would be freed twice.
  curl_mime_headers(part, inlineHeader.release(), 1);

  for (const auto& attachment : message.attachments) {
    part = curl_mime_addpart(mime.get());
    // The size is passed along, so zero bytes inside a binary attachment do not cut it short.
    curl_mime_data(part, attachment.bytes.data(), attachment.bytes.size());
    curl_mime_type(part, attachment.contentType.c_str());
    curl_mime_filename(part, attachment.fileName.c_str());
    curl_mime_encoder(part, "base64");
    // With a content ID the HTML body can refer to the attachment, for instance to show a picture
    // in place.
    if (!attachment.contentId.empty()) {
      SlistPtr idHeader;
      append(idHeader, "Content-ID: " + oneLine(attachment.contentId));
      curl_mime_headers(part, idHeader.release(), 1);
    }
  }
  curl_easy_setopt(h, CURLOPT_MIMEPOST, mime.get());

  char errorText[CURL_ERROR_SIZE] = {0};
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);
  const CURLcode code = curl_easy_perform(h);
  if (code != CURLE_OK) {
    // libcurl does not fill the buffer for every failure. It starts out zeroed, so an empty one
    // means that the general text for the code has to do.
    throw MailException(errorText[0] != 0 ? std::string(errorText) : curl_easy_strerror(code));
  }
  return "Message sent to " + message.recipient;
}
