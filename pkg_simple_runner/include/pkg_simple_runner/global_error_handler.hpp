#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "pkg_core/vx_build_version.hpp"
#include "pkg_simple_runner/smtp_mailer.hpp"

// The handler of every error the toolkit reports: an exception that leaves a signal handler, a
// microtask that throws or a future that fails with no one listening reaches it instead of ending
// the program or vanishing. It writes the error and its stack to the console
// and mails a crash report to the addresses of the provided FeedbackData, found through the
// navigator key. The mail goes out on a thread of its own, so the window never waits for the
// network; its outcome only reaches the debug print. Every report is also a SEVERE log record;
// without a mail server set nothing is sent.
class GlobalErrorHandler {
 public:
  struct Settings {
    VXBuildVersion build{};
    // Read when an error is reported, so a change of the settings applies to the next report.
    std::function<MailServer()> server = MailServer::fromEnvironment;
    std::ostream* console = nullptr;  // standard error when unset
    std::function<void(const std::string&)> debugPrint{};
  };

  // Installs the handler for the process (once; a second call replaces the settings) and as the
  // calling thread's uncaught-error hook.
  static void install(Settings settings);

  // Reports one error; what the installed handler does with the exception in flight.
  static void report(const std::string& error, const std::optional<std::string>& stack);

  // The stack of the calling thread, one frame per line ("null" is the caller's word for none).
  static std::string currentStack();

  // Waits until the mails started so far have been handed over or failed (tests, shutdown).
  static void waitForPendingMails();
};
