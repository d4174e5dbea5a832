#pragma once

#include <optional>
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

inline constexpr const char* kFeedbackThanks = "Thank you for your feedback!";
