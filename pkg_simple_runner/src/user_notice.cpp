/*
 * Words the problems a user meets with files and brings them to the screen. Once
 * installFileProblemHandler has run, a reported problem is phrased by fileProblemText in the
 * chosen language and goes to show, which logs it, queues it for the log panel and raises a red
 * toast. Without a page to show it on, the text goes to the log and to standard error. guiFileText
 * stands apart: it only phrases why a form file was refused and leaves showing it to the caller.
 */
#include "pkg_simple_runner/user_notice.hpp"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <iostream>
#include <system_error>

#include "pkg_core/file_error.hpp"
#include "pkg_core/logger.hpp"
#include "pkg_core/vx_exception.hpp"
#include "pkg_core_ui/vx_navigator_key.hpp"
#include "pkg_locale/vx_locale_model.hpp"
#include "pkg_simple_runner/gui_file.hpp"
#include "pkg_simple_runner/locale_language.hpp"
#include "pkg_simple_runner/simple_runner_text.hpp"
#include "pkg_simple_runner/vx_scaffold_messenger.hpp"
#include "pkg_simple_runner/worker_runner_model.hpp"
#include "pkg_state_management/future_wrapper.hpp"
#include "pkg_state_management/vx_provider.hpp"

namespace UserNotice {
namespace {

vx::Logger& logger() { return vx::Logger::get("UserNotice"); }

// A code of 0 means that no error number was found; words then rests on the message of the
// exception itself.
struct Reason {
  int code = 0;
  std::string words;
};

// The system's reason behind a failed read or write: its error number where the error carries
// one, else its own words after the file's name.
Reason reasonOf(const SimpleRunnerText& texts, const std::filesystem::path& file,
                std::exception_ptr error) {
  std::string message = vx::exceptionText(error);
  int code = 0;
  try {
    // Rethrowing is the way to get at the type behind an exception_ptr. The FileError handler
    // stands first, so it wins if both were to match.
    std::rethrow_exception(error);
  } catch (const vx::FileError& e) {
    code = e.code();
  } catch (const std::system_error& e) {
    // Only these two categories hold errno-like values. A number from another category could
    // coincide with, say, ENOENT and bring the wrong remedy, so it counts as 0.
    code = e.code().category() == std::generic_category() ||
                   e.code().category() == std::system_category()
               ? e.code().value()
               : 0;
  } catch (...) {
  }
  const std::string named = file.string() + ": ";
  // Cuts everything up to and including the file's name: for the file /a/b, "cannot open /a/b:
  // Permission denied" leaves "Permission denied". fileProblemText prints the path itself, and the
  // comparison below needs the bare system words.
  if (const auto at = message.find(named); at != std::string::npos) {
    message.erase(0, at + named.size());
  }
  // Our writers end with the system's words; an error number found from them reads plainly.
  if (code == 0) {
    for (int candidate : {EACCES, EPERM, EISDIR, ENOTDIR, ENOENT, ENOSPC, EDQUOT, EROFS, EFBIG}) {
      // The whole remaining text must equal the system's words for the candidate. The candidates
      // are the numbers that systemReason and remedy have a wording for, so a number added there
      // belongs in this list too.
      if (message == std::strerror(candidate)) code = candidate;
    }
  }
  return {code, texts.systemReason(code, message)};
}

}  // namespace

void show(const VXContext& context, const std::string& text, const std::string& detail) {
  // Logged before anything is shown, so the technical detail is kept; the user sees only the text.
  logger().warning(text + " [" + detail + "]");
  // After a ClearEvent that the same handler fired: that one empties the panel first.
  futureWrapper([text] {
    WorkerRunnerModel::sharedStore()->actions().add.call(VXLogInfo(ErrorSeverity::error, text));
  });
  auto messenger = VXProvider::maybeOf<VXScaffoldMessenger>(context);
  // The messenger found through the context goes before the one attached last. With neither, the
  // text goes to standard error, while the entry for the panel has still been queued.
  VXScaffoldMessenger* shown = messenger ? messenger.get() : VXScaffoldMessenger::current();
  if (shown == nullptr) {
    std::cerr << text << std::endl;
    return;
  }
  shown->showToast({.text = text,
                    .duration = std::chrono::seconds(10),
                    .background = VXScaffoldMessenger::kErrorRed,
                    .fontSize = 15,
                    .radius = 5});
}

std::string fileProblemText(const SimpleRunnerText& texts, UserFileTask task,
                            const std::filesystem::path& file, std::exception_ptr error) {
  std::string lead;
  std::string after;
  // There is no default case, so the compiler can warn about a new task without a wording; its
  // lead and after would stay empty.
  switch (task) {
    case UserFileTask::storeTheme:
      lead = texts.themeNotStored();
      after = texts.choiceHoldsUntilClose();
      break;
    case UserFileTask::storeLanguage:
      lead = texts.languageNotStored();
      after = texts.choiceHoldsUntilClose();
      break;
    case UserFileTask::writeRunLog:
      lead = texts.runLogNotWritten();
      after = texts.runLogStillShown();
      break;
    case UserFileTask::readPreferences:
      lead = texts.preferencesNotRead();
      after = texts.defaultsUsed();
      break;
    case UserFileTask::saveForm:
      lead = texts.formNotSaved();
      after = texts.runNotStarted();
      break;
  }
  const Reason reason = reasonOf(texts, file, error);
  // A form that meets a full disk reads: the formNotSaved text, a colon, the path, "(the disk is
  // full). Make room on the disk." and the runNotStarted text.
  return lead + ": " + file.string() + " (" + reason.words + "). " + texts.remedy(reason.code) +
         " " + after;
}

std::string guiFileText(const SimpleRunnerText& texts, const GuiFileError& error,
                        const std::string& fieldLabel) {
  using P = GuiFileError::Problem;
  std::string reason;
  switch (error.problem()) {
    case P::unreadable:
      reason = texts.guiUnreadable(texts.systemReason(error.code(), ""));
      break;
    case P::notRegularFile:
      reason = texts.guiNotRegular();
      break;
    case P::tooLarge:
      reason = texts.guiTooLarge();
      break;
    case P::notJson:
      reason = texts.guiDamaged();
      break;
    case P::notObject:
      reason = texts.guiNoForm();
      break;
    case P::wrongType:
      // Of the expected types only a list of texts is told apart; the others share one wording.
      reason =
          texts.guiWrongType(error.key(), error.expected() == GuiFileError::Expected::textList);
      break;
    case P::nulInText:
      reason = texts.guiNulInText(error.key());
      break;
  }
  // The three pieces are joined without a separator, so the wordings have to bring their own
  // spaces and punctuation.
  return texts.guiNotTaken(error.file().string()) + reason + texts.guiRepair(fieldLabel);
}

void installFileProblemHandler() {
  // The handler captures nothing and looks up the navigator and the locale at each report, so it
  // follows a rebuilt page or a changed language without being installed again.
  setUserFileProblemHandler(
      [](UserFileTask task, const std::filesystem::path& file, std::exception_ptr error) {
        const auto& navigator = navigatorKey().currentContext();
        // The language now chosen: a language pick reports its store before the page is rebuilt in
        // it.
        const auto locale = navigator ? VXProvider::maybeOf<VXLocaleModel>(*navigator) : nullptr;
        const std::string language = locale ? LocaleLanguage::languageCode(locale->locale()) : "en";
        // Anything but nl becomes en, because lookupSimpleRunnerText throws for a language it has
        // no wording for and the report would be lost.
        const SimpleRunnerText& wording = lookupSimpleRunnerText(language == "nl" ? "nl" : "en");
        const std::string text = fileProblemText(wording, task, file, error);
        if (navigator) {
          show(*navigator, text, vx::exceptionText(error));
        } else {
          // Unlike show, this path queues no entry for the log panel.
          logger().warning(text + " [" + vx::exceptionText(error) + "]");
          std::cerr << text << std::endl;
        }
      });
}

void removeFileProblemHandler() { setUserFileProblemHandler(nullptr); }

}  // namespace UserNotice
