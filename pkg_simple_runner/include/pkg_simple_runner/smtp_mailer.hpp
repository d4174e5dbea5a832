#pragma once

#include <chrono>
#include <ctime>
#include <stdexcept>
#include <string>

#include "pkg_simple_runner/mail_message.hpp"

// Where mail goes. No login: the relay accepts the maker's mail without one. The host is a
// setting, never built in; an empty host means mail is off and every send fails.
struct MailServer {
  std::string host;
  int port = 25;
  // Certificate authorities to trust; empty = the system's store.
  std::string caFile;
  std::chrono::seconds connectTimeout{10};
  std::chrono::seconds replyTimeout{10};

  // From the environment: KV_MAIL_SERVER (host), KV_MAIL_PORT, KV_MAIL_CA_FILE.
  static MailServer fromEnvironment();
};

// The Date header's value for a moment, in the local time zone: "Thu, 17 Dec 2026 19:29:18 +0100".
std::string mailDate(std::time_t when);
// A new, unique Message-ID header value, "<uuid@domain>", the domain taken from the sender's
// address (the host name when it has none).
std::string newMessageId(const std::string& senderAddress);

class MailException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Sends mails over SMTP. The connection is always upgraded with STARTTLS and the server's
// certificate and host name are checked; a server that does not offer STARTTLS gets no mail.
class SmtpMailer {
 public:
  explicit SmtpMailer(MailServer server) : server_(std::move(server)) {}

  // Blocks until the server accepted the mail; gives a short send report. Throws MailException.
  std::string send(const MailMessage& message) const;

 private:
  MailServer server_;
};
