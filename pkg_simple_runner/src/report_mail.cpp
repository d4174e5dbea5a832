/*
 * Builds the feedback and crash report mails and hands them to an SMTP mailer. Addresses come from
 * the feedback data unless environment variables override them. Both mails start from one base
 * message, open with a header line naming package, version, user and host, and carry a plain text
 * and an HTML body. When sending throws a standard exception, it ends here as returned or printed
 * text.
 */
#include "pkg_simple_runner/report_mail.hpp"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "pkg_core/platform_util.hpp"
#include "pkg_simple_runner/feedback_data.hpp"

namespace {

MailMessage baseMail(const VXBuildVersion& build, const ReportMailAddresses& addresses) {
  MailMessage message;
  message.from = {addresses.sender, build.packageName};
  message.recipient = addresses.recipient;
  message.ccRecipients = addresses.ccRecipients;
  message.subject = "[FEEDBACK] " + build.packageName + " " + build.versionNumber();
  return message;
}

// Every text in an HTML body stands as text: markup in a user's note or an error message must
// not become part of the mail.
std::string escapeHtml(const std::string& text) {
  // One pass over the characters keeps the ampersands written here from being escaped again, as
  // repeated replacing over the whole text could do.
  std::string escaped;
  for (char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

// Gives each line its own paragraph, since HTML would fold the line breaks into spaces. "a\n"
// yields two paragraphs, the second empty, and an empty text yields one.
std::string htmlLines(const std::string& text) {
  std::string joined;
  bool first = true;
  // split on "\n" keeps a trailing empty piece, as a plain split does
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\n', start);
    const std::string line =
        text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!first) joined += "\n";
    joined += "<p>" + escapeHtml(line) + "</p>";
    first = false;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return joined;
}

}  // namespace

ReportMailAddresses reportMailAddresses(const FeedbackData& data) {
  ReportMailAddresses addresses{data.from, data.to, data.cc};
  // An empty variable counts as unset for the sender and the recipient, so the address from the
  // feedback data stays.
  if (const char* sender = std::getenv("KV_MAIL_SENDER"); sender != nullptr && *sender != '\0') {
    addresses.sender = sender;
  }
  if (const char* to = std::getenv("KV_MAIL_RECIPIENT"); to != nullptr && *to != '\0') {
    addresses.recipient = to;
  }
  // Here an empty value does count: it clears the list, which is the way to send without copies.
  if (const char* cc = std::getenv("KV_MAIL_CC"); cc != nullptr) {
    addresses.ccRecipients.clear();
    std::string list = cc;
    std::size_t start = 0;
    while (start <= list.size()) {
      // For "a, b" the first comma is at 1 and start moves to 2; no further comma is found, so min
      // gives the size, 4, and the last item is taken. Then start is 5 and the loop ends.
      const std::size_t comma = std::min(list.find(',', start), list.size());
      std::string item = list.substr(start, comma - start);
      // An item of blanks only is emptied by this line; the next one then erases from position 0,
      // as npos + 1 wraps to 0. Such items are skipped, so "a,,b" gives two addresses.
      item.erase(0, item.find_first_not_of(' '));
      item.erase(item.find_last_not_of(' ') + 1);
      if (!item.empty()) addresses.ccRecipients.push_back(item);
      start = comma + 1;
    }
  }
  return addresses;
}

std::string localHostName() {
  // The zeroed array and the length one short of its size keep the name terminated even if it is
  // cut.
  char name[HOST_NAME_MAX + 1] = {0};
  if (gethostname(name, sizeof name - 1) != 0) return "";
  return name;
}

// Gives for example "app/1.2/anna@box (linux)", or "app/1.2/--@box (linux)" when the user is not
// known.
std::string logHeader(const VXBuildVersion& build, const std::optional<std::string>& user,
                      const std::string& host) {
  return build.packageName + "/" + build.versionNumber() + "/" + user.value_or("--") + "@" + host +
         " (linux)";
}

MailMessage feedbackMail(const VXBuildVersion& build, const ReportMailAddresses& addresses,
                         const std::string& header, const std::string& text,
                         const std::string& screenshotPng) {
  MailMessage message = baseMail(build, addresses);
  message.text = header + "\r\n\r\n" + text + "\r\n";
  // The name after "cid:" must equal the attachment's content id below without its angle brackets,
  // or the mail program cannot place the picture in the text.
  message.html = "<p>" + escapeHtml(header) + "</p><p></p><p>" + escapeHtml(text) +
                 "</p><p></p><p><img src=\"cid:screenshot@1.0\" alt=\"screenshot\"/></p>";
  message.attachments.push_back({screenshotPng, "image/png", "screenshot.png", "<screenshot@1.0>"});
  return message;
}

MailMessage crashReportMail(const VXBuildVersion& build, const ReportMailAddresses& addresses,
                            const std::string& header, const std::string& error,
                            const std::optional<std::string>& stack) {
  MailMessage message = baseMail(build, addresses);
  // A missing stack shows as the word "null" in both bodies.
  const std::string stackText = stack.value_or("null");
  message.text = header + "\r\n\r\n" + error + "\r\n" + stackText + "\r\n";
  message.html = "<p>" + escapeHtml(header) + "</p><p></p>" + htmlLines(error) + "<p></p>" +
                 htmlLines(stackText) + "<p></p>";
  return message;
}

// The returned text is also the success signal: FeedbackButton compares it with kFeedbackThanks,
// so a changed return value here changes what counts as sent.
std::string sendFeedbackMail(const SmtpMailer& mailer, const MailMessage& message,
                             void (*debugPrint)(const std::string&)) {
  try {
    const std::string report = mailer.send(message);
    if (debugPrint != nullptr) debugPrint(report);
    return kFeedbackThanks;
  } catch (const std::exception& e) {
    if (debugPrint != nullptr) debugPrint(std::string("Message not sent: ") + e.what());
    return e.what();
  }
}

void reportCrash(const SmtpMailer& mailer, const VXBuildVersion& build,
                 const ReportMailAddresses* addresses, const std::string& error,
                 const std::optional<std::string>& stack, std::ostream& console,
                 void (*debugPrint)(const std::string&)) {
  // Written before anything can fail, so the error is on the console even when no mail goes out.
  console << error << "\n" << stack.value_or("null") << std::endl;
  if (addresses == nullptr) {
    console << "No feedback addresses yet: crash report not sent" << std::endl;
    return;
  }
  const std::string header = logHeader(build, PlatformUtil::username(), localHostName());
  try {
    const std::string report =
        mailer.send(crashReportMail(build, *addresses, header, error, stack));
    if (debugPrint != nullptr) debugPrint(report);
  } catch (const std::exception& e) {
    // A failed send is printed and not passed on, so reporting one crash does not raise a second
    // error.
    if (debugPrint != nullptr) {
      debugPrint(std::string("Message not sent: ") + e.what());
      debugPrint(e.what());
    }
  }
}
