/*
 * Passes a problem with a user's file to the handler set on the current thread or, without one, to
 * the log and standard error. Preference problems first get the file they concern and then take
 * the same way.
 */
#include "pkg_core_ui/vx_user_file_problem.hpp"

#include <iostream>

#include "pkg_core/file_error.hpp"
#include "pkg_core/logger.hpp"
#include "pkg_core/vx_exception.hpp"
#include "pkg_core_ui/vx_json_preferences_store.hpp"

namespace {

UserFileProblemHandler& handler() {
  thread_local UserFileProblemHandler h;
  return h;
}

}  // namespace

void setUserFileProblemHandler(UserFileProblemHandler h) { handler() = std::move(h); }

void reportUserFileProblem(UserFileTask task, const std::filesystem::path& file,
                           std::exception_ptr error) {
  if (handler()) {
    handler()(task, file, error);
    return;
  }
  const std::string text = vx::exceptionText(error);
  vx::Logger::get("UserFileProblem").warning(file.string() + ": " + text);
  std::cerr << file.string() << ": " << text << std::endl;
}

void reportPreferenceProblem(UserFileTask task, std::exception_ptr error) {
  std::filesystem::path file = VXJsonPreferencesStore::defaultFile();
  try {
    // Rethrowing gives access to the type behind the pointer. A FileError names its own file; for
    // other errors the default preferences file stays.
    std::rethrow_exception(error);
  } catch (const vx::FileError& e) {
    file = e.file();
  } catch (...) {
  }
  reportUserFileProblem(task, file, error);
}
