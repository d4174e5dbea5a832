#pragma once

#include <filesystem>
#include <string>

// Operations on directory values (a path; the folder need not exist). Textual, like FileExtension.
namespace DirectoryExtension {

// The platform separator (resolves the thread's VXPaths folders first).
std::string pathSeparator();
// The absolute, normalised path, by the rule of FileExtension::resolvedPath.
std::string resolvedPath(const std::filesystem::path& d);
// A directory value holding resolvedPath.
std::filesystem::path resolvedDir(const std::filesystem::path& d);
// The text after the last separator; for a path ending with the separator, the piece before it.
std::string getName(const std::filesystem::path& d);
// d's path, the separator and c, with no further normalisation.
std::filesystem::path withChild(const std::filesystem::path& d, const std::string& c);

}  // namespace DirectoryExtension
