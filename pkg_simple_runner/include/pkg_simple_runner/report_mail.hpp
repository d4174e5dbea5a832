#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "pkg_core/vx_build_version.hpp"
#include "pkg_simple_runner/mail_message.hpp"
#include "pkg_simple_runner/smtp_mailer.hpp"

// Who feedback and crash reports go to; settings, never built in.
struct ReportMailAddresses {
  std::string sender;
  std::string recipient;
  std::vector<std::string> ccRecipients;
};

struct FeedbackData;

// The addresses of the provided FeedbackData, each replaced by its setting when that is set:
// KV_MAIL_SENDER, KV_MAIL_RECIPIENT and KV_MAIL_CC (a comma-separated list).
ReportMailAddresses reportMailAddresses(const FeedbackData& data);

// The operating system's host name ("" when it cannot be read).
std::string localHostName();

// "package/version/user@host (linux)"; "--" for an unknown user.
std::string logHeader(const VXBuildVersion& build, const std::optional<std::string>& user,
                      const std::string& host);

// The feedback mail: the user's text and the screenshot (PNG bytes) as an attachment.
MailMessage feedbackMail(const VXBuildVersion& build, const ReportMailAddresses& addresses,
                         const std::string& header, const std::string& text,
                         const std::string& screenshotPng);

// The crash-report mail of one error; a missing stack reads "null".
MailMessage crashReportMail(const VXBuildVersion& build, const ReportMailAddresses& addresses,
                            const std::string& header, const std::string& error,
                            const std::optional<std::string>& stack);

// Sends feedback and gives the text the user sees: the thanks, or the error's text.
// `debugPrint` gets the send report or "Message not sent: " and the error.
std::string sendFeedbackMail(const SmtpMailer& mailer, const MailMessage& message,
                             void (*debugPrint)(const std::string&));

// The global error handler's part after the toolkit's own dump: the error and its stack ("null"
// when absent) as two lines on `console`, then the crash mail, whose outcome goes to
// `debugPrint` only. Without addresses (no window yet) the failure is one console line.
void reportCrash(const SmtpMailer& mailer, const VXBuildVersion& build,
                 const ReportMailAddresses* addresses, const std::string& error,
                 const std::optional<std::string>& stack, std::ostream& console,
                 void (*debugPrint)(const std::string&));

inline constexpr const char* kFeedbackThanks = "Thank you for your feedback!";
