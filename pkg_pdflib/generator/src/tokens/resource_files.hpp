#pragma once

#include <string>

#include "pkg_core/async/future.hpp"

namespace pdflib::generator {

class ScriptController;

// A resource's file name completed with the base path when it starts with ".".
std::string applyDotBasePath(ScriptController& controller, const std::string& name);

// The name made to end in ".pdf": its extension replaced, or ".pdf" added when it has none.
std::string withPdfExtension(const std::string& name);

// Reports a file that cannot be found to the listeners ("File does not exist: " + name).
vx::Future<void> reportMissingFile(ScriptController& controller, const std::string& name);

// Reports a source that cannot be used to the listeners; the play goes on.
vx::Future<void> reportSourceError(ScriptController& controller, const std::string& message);

}  // namespace pdflib::generator
