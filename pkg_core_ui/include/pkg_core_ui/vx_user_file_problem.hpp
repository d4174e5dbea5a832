#pragma once

#include <exception>
#include <filesystem>
#include <functional>

// What a problem with one of the user's files kept the program from doing.
enum class UserFileTask { storeTheme, storeLanguage, writeRunLog, readPreferences, saveForm };

// A file of the user's that could not be read or written (preferences, the run's log, ...). It is
// the user's to see, in the page's language, and not a fault of the program: the runner installs
// the handler that puts a notice on screen. Without one, the problem goes to the log and the
// console.
using UserFileProblemHandler = std::function<void(
    UserFileTask task, const std::filesystem::path& file, std::exception_ptr error)>;

void setUserFileProblemHandler(UserFileProblemHandler handler);
void reportUserFileProblem(UserFileTask task, const std::filesystem::path& file,
                           std::exception_ptr error);

// For a preference write: reports its failure under the task, naming the preferences file (the
// one the error names, else the default store's file).
void reportPreferenceProblem(UserFileTask task, std::exception_ptr error);
