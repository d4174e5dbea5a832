#include "pkg_simple_runner/global_error_handler.hpp"

#include <cxxabi.h>
#include <execinfo.h>
#include <glibmm/exceptionhandler.h>
#include <glibmm/main.h>

#include <condition_variable>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <mutex>
#include <thread>

#include "pkg_core/async/microtask.hpp"
#include "pkg_core/logger.hpp"
#include "pkg_core/platform_util.hpp"
#include "pkg_core_ui/vx_navigator_key.hpp"
#include "pkg_simple_runner/feedback_data.hpp"
#include "pkg_simple_runner/report_mail.hpp"
#include "pkg_state_management/vx_provider.hpp"

namespace {

vx::Logger& logger() { return vx::Logger::get("GlobalErrorHandler"); }

GlobalErrorHandler::Settings& settings() {
  static GlobalErrorHandler::Settings s;
  return s;
}

struct Pending {
  std::mutex mutex;
  std::condition_variable done;
  int count = 0;
};

Pending& pending() {
  static Pending* p = new Pending();  // mail threads may finish after static destruction began
  return *p;
}

std::ostream& console() { return settings().console != nullptr ? *settings().console : std::cerr; }

void debugPrint(const std::string& text) {
  if (settings().debugPrint) settings().debugPrint(text);
}

std::string demangled(const char* symbol) {
  // "module(mangled+0x12) [0x...]": demangle the part between '(' and '+'.
  std::string line = symbol;
  const auto open = line.find('(');
  const auto plus = line.find('+', open == std::string::npos ? 0 : open);
  if (open == std::string::npos || plus == std::string::npos || plus == open + 1) return line;
  const std::string mangled = line.substr(open + 1, plus - open - 1);
  int status = 0;
  char* name = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
  if (status != 0 || name == nullptr) return line;
  line.replace(open + 1, plus - open - 1, name);
  std::free(name);
  return line;
}

// The exception in flight, as glibmm hands it to its handlers: rethrow it to read it.
void onUnhandledException() {
  std::string error;
  std::string type = "unknown";
  try {
    throw;
  } catch (const Glib::Exception& e) {
    error = e.what();
    type = "Glib::Exception";
  } catch (const std::exception& e) {
    error = e.what();
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status);
    type = status == 0 && name != nullptr ? name : typeid(e).name();
    std::free(name);
  } catch (...) {
    error = "unknown exception";
  }
  const std::string stack = GlobalErrorHandler::currentStack();
  // The toolkit's own dump of the error, as it prints it when no handler takes it.
  console() << "** (kovaslip): unhandled exception (type " << type
            << ") in signal handler: what: " << error << std::endl;
  GlobalErrorHandler::report(error, stack);
}

// What reaches the thread's uncaught-error hook: a throwing microtask or a future whose error no
// one observed.
void onUncaughtError(std::exception_ptr thrown) {
  std::string error;
  try {
    std::rethrow_exception(thrown);
  } catch (const std::exception& e) {
    error = e.what();
  } catch (...) {
    error = "unknown exception";
  }
  console() << "** (kovaslip): uncaught error: " << error << std::endl;
  GlobalErrorHandler::report(error, GlobalErrorHandler::currentStack());
}

void sendAsync(SmtpMailer mailer, MailMessage message) {
  {
    std::lock_guard<std::mutex> lock(pending().mutex);
    ++pending().count;
  }
  std::thread([mailer = std::move(mailer), message = std::move(message)] {
    std::string outcome;
    std::string failure;
    try {
      outcome = mailer.send(message);
    } catch (const std::exception& e) {
      failure = e.what();
    }
    // The debug print belongs to the UI thread: hand the outcome back to the main loop.
    Glib::MainContext::get_default()->invoke([outcome, failure] {
      if (failure.empty()) {
        debugPrint(outcome);
      } else {
        debugPrint("Message not sent: " + failure);
        debugPrint(failure);
      }
      return false;
    });
    std::lock_guard<std::mutex> lock(pending().mutex);
    --pending().count;
    pending().done.notify_all();
  }).detach();
}

}  // namespace

void GlobalErrorHandler::install(Settings s) {
  static bool installed = false;
  settings() = std::move(s);
  // The hook belongs to the installing thread, the UI thread, where the futures of the window live.
  vx::setUncaughtErrorHandler(&onUncaughtError);
  if (installed) return;
  installed = true;
  Glib::add_exception_handler(sigc::ptr_fun(&onUnhandledException));
}

void GlobalErrorHandler::report(const std::string& error, const std::optional<std::string>& stack) {
  console() << error << "\n" << stack.value_or("null") << std::endl;
  logger().severe("Uncaught error: " + error, error, stack);
  try {
    const VXContext& context = navigatorKey().context();
    const auto data = VXProvider::of<FeedbackData>(context);
    const MailServer server = settings().server ? settings().server() : MailServer{};
    if (server.host.empty()) {
      console() << "No mail server set: crash report not sent" << std::endl;
      return;
    }
    const ReportMailAddresses addresses = reportMailAddresses(*data);
    const VXBuildVersion& build = settings().build;
    const std::string header = logHeader(build, PlatformUtil::username(), localHostName());
    sendAsync(SmtpMailer(server), crashReportMail(build, addresses, header, error, stack));
  } catch (const std::exception& e) {
    // No navigator yet (or nothing provided): the console lines are the whole report.
    console() << e.what() << std::endl;
  }
}

std::string GlobalErrorHandler::currentStack() {
  void* frames[64];
  const int count = backtrace(frames, 64);
  char** symbols = backtrace_symbols(frames, count);
  std::string text;
  for (int i = 1; i < count; ++i) {  // frame 0 is this function
    if (!text.empty()) text += "\n";
    text += "#" + std::to_string(i - 1) + " " +
            (symbols != nullptr ? demangled(symbols[i]) : std::string("?"));
  }
  std::free(symbols);
  return text;
}

void GlobalErrorHandler::waitForPendingMails() {
  std::unique_lock<std::mutex> lock(pending().mutex);
  pending().done.wait(lock, [] { return pending().count == 0; });
}
