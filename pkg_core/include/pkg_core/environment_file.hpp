#pragma once

#include <filesystem>
#include <string>

// The package-server address as the environment file sets it. `file` is a bare file name
// ("settings_vx.env"), looked for in the working folder and then in each folder above it. The
// nearest file found is read: a JSON object gives its member "PUBLISH_TO" (a string as it is,
// any other value in its JSON form); otherwise, or when the object lacks that key, the file is
// read as KEY=VALUE lines over the process environment and a non-empty PUBLISH_TO wins. In every
// other case the build-time address (kv::build::kPublishTo) is the answer.
//
// Throws vx::FormatException for a JSON object that does not parse or a file that is not UTF-8,
// and std::filesystem::filesystem_error for a file that cannot be read. Never writes a file.
std::string stringFromEnvironment(const std::filesystem::path& file);
