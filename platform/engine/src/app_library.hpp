#pragma once

#include <gtk/gtk.h>

#include <string>

class VxEngine;

// The application code in its shared library: opened once and never closed, since its code runs
// for the rest of the process.
namespace AppLibrary {

// Opens `path`, checks its ABI version and runs its entry. Returns the root widget; throws
// std::runtime_error with a readable text when the library cannot be opened, lacks an entry
// point, has another ABI version or returns no widget, and passes on what the entry throws.
GtkWidget* start(const std::string& path, VxEngine& engine);

}  // namespace AppLibrary
