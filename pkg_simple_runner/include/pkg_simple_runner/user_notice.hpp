#pragma once

#include <exception>
#include <filesystem>
#include <string>

#include "pkg_core_ui/vx_user_file_problem.hpp"

class GuiFileError;
class SimpleRunnerText;
class VXContext;

// Problems the user can act on: a red notice on screen that stays in the log panel as well, and a
// log record with the technical details.
namespace UserNotice {

// Shows `text` (in the page's language) and logs `detail` (the technical message) beside it.
void show(const VXContext& context, const std::string& text, const std::string& detail);

// The notice of a user's file that could not be stored or written.
std::string fileProblemText(const SimpleRunnerText& texts, UserFileTask task,
                            const std::filesystem::path& file, std::exception_ptr error);

// The notice of a ".gui" form state that was not taken; `fieldLabel` names the field to choose
// again as the form labels it.
std::string guiFileText(const SimpleRunnerText& texts, const GuiFileError& error,
                        const std::string& fieldLabel);

// Makes this thread's user-file problems notices of the window that the navigator key reaches.
void installFileProblemHandler();
void removeFileProblemHandler();

}  // namespace UserNotice
