/*
 * Looks up the PUBLISH_TO setting through a named file. The nearest match in the working folder or
 * above is read as UTF-8 and tried as a JSON object; without the key there, it is read as
 * NAME=value lines laid over the process environment. The build-time constant is the answer when
 * no file is found or the lines and environment give no value or an empty one. Read failures,
 * invalid UTF-8 and JSON that does not parse throw instead of falling back.
 */
#include "pkg_core/environment_file.hpp"

#include <unicode/ustring.h>
#include <unistd.h>  // environ

#include <cerrno>
#include <fstream>
#include <kv/build_config.hpp>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "pkg_core/directory_extension.hpp"
#include "pkg_core/file_extension.hpp"
#include "pkg_core/string_extension.hpp"
#include "pkg_core/vx_exception.hpp"
#include "unicode_text.hpp"

namespace fs = std::filesystem;

namespace {

constexpr const char* kKey = "PUBLISH_TO";

using Variables = std::map<std::string, std::string>;

// With error codes instead of exceptions, a path that cannot be examined counts as absent and the
// search goes on.
bool existsAsFile(const fs::path& f) {
  std::error_code error;
  return fs::exists(f, error) && !fs::is_directory(f, error);
}

// The nearest file of that name in the working folder or above; absent when none exists.
std::optional<fs::path> findUpwards(const fs::path& file) {
  std::error_code error;
  fs::path cwd = fs::current_path(error);
  if (error) cwd = "/";
  fs::path candidate = FileExtension::withParent(file, DirectoryExtension::resolvedDir(cwd));
  while (!existsAsFile(candidate)) {
    std::string separator = FileExtension::getPathSeparator(candidate);
    std::string name = StringExtension::afterLast(candidate.native(), separator);
    // The inner parent_path() is the folder just tried, the outer one the folder above: /a/b/f is
    // followed by /a/f, then /f. The root is its own parent, so there the candidate repeats and
    // the search ends.
    fs::path next = FileExtension::withParent(name, candidate.parent_path().parent_path());
    if (next == candidate) return std::nullopt;
    candidate = next;
  }
  return candidate;
}

std::string readUtf8(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    throw fs::filesystem_error("cannot read", path,
                               std::error_code(errno, std::generic_category()));
  }
  std::ostringstream content;
  content << in.rdbuf();
  if (in.bad()) {
    throw fs::filesystem_error("cannot read", path,
                               std::error_code(errno, std::generic_category()));
  }
  std::string text = content.str();
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = 0;
  // Without a buffer this call only measures. The overflow status it then sets is expected;
  // malformed bytes give one of the two codes tested below.
  u_strFromUTF8(nullptr, 0, &length, text.data(), static_cast<int32_t>(text.size()), &status);
  if (status == U_INVALID_CHAR_FOUND || status == U_ILLEGAL_CHAR_FOUND) {
    throw vx::FormatException(path.string() + ": not valid UTF-8");
  }
  return text;
}

Variables processEnvironment() {
  Variables variables;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    std::string_view pair = *entry;
    size_t eq = pair.find('=');
    if (eq == std::string_view::npos) continue;
    variables[std::string(pair.substr(0, eq))] = std::string(pair.substr(eq + 1));
  }
  return variables;
}

bool isNameStart(char c) { return c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isNameChar(char c) { return isNameStart(c) || (c >= '0' && c <= '9'); }

// "$NAME" and "${NAME}": the file's earlier value, else the process environment's, else nothing.
std::string substitute(std::string_view value, const Variables& fileVariables,
                       const Variables& environment) {
  std::string out;
  for (size_t i = 0; i < value.size();) {
    if (value[i] == '$') {
      bool braced = i + 1 < value.size() && value[i + 1] == '{';
      size_t start = i + (braced ? 2 : 1);
      size_t end = start;
      if (end < value.size() && isNameStart(value[end])) {
        while (end < value.size() && isNameChar(value[end])) ++end;
      }
      bool closed = !braced || (end < value.size() && value[end] == '}');
      // A "$" that starts no complete name, as in "$5" or "${A", is copied as it stands. Inserted
      // values are not scanned again for further names.
      if (end > start && closed) {
        std::string name(value.substr(start, end - start));
        if (auto it = fileVariables.find(name); it != fileVariables.end()) {
          out += it->second;
        } else if (auto env = environment.find(name); env != environment.end()) {
          out += env->second;
        }
        i = end + (braced ? 1 : 0);
        continue;
      }
    }
    out += value[i++];
  }
  return out;
}

Variables parseEnvLines(std::string_view text, const Variables& environment) {
  Variables fileVariables;
  size_t start = 0;
  // When start equals the text's size, one last empty line is read and skipped for lack of "=";
  // the step to end + 1 then ends the loop.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    start = end + 1;

    std::string trimmedLine = unicode_text::trim(line);
    // A line ending in a quote is kept whole, so A="x#y" keeps its "#"; other lines are cut at the
    // first "#", so A=x#y gives x.
    bool endsWithQuote =
        !trimmedLine.empty() && (trimmedLine.back() == '"' || trimmedLine.back() == '\'');
    if (!endsWithQuote) line = StringExtension::beforeFirst(line, "#");
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;

    std::string key = unicode_text::trim(line.substr(0, eq));
    // White space must follow "export" for it to be dropped, so a key such as "exported" stays
    // whole.
    if (key.starts_with("export") && key.size() > 6 &&
        unicode_text::trim(key.substr(6, 1)).empty()) {
      key = unicode_text::trim(key.substr(6));
    }
    if (key.empty()) continue;

    std::string value = unicode_text::trim(line.substr(eq + 1));
    bool singleQuoted = false;
    // The size test keeps a lone quote from counting as its own closing one.
    if (value.size() >= 2 && value.front() == value.back() &&
        (value.front() == '"' || value.front() == '\'')) {
      singleQuoted = value.front() == '\'';
      value = value.substr(1, value.size() - 2);
    }
    // After A=1, B="$A" gives 1, while B='$A' keeps the text $A.
    if (!singleQuoted) value = substitute(value, fileVariables, environment);
    fileVariables[key] = value;
  }
  return fileVariables;
}

}  // namespace

std::string stringFromEnvironment(const fs::path& file) {
  std::string fallback = kv::build::kPublishTo;
  std::optional<fs::path> found = findUpwards(file);
  if (!found) return fallback;

  std::string text = readUtf8(*found);
  if (looksLikeJsonObject(StringExtension::trimAll(text))) {
    nlohmann::json object;
    try {
      // Parsed as written: trimAll would also squeeze blanks inside the JSON strings.
      object = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
      throw vx::FormatException(found->string() + ": " + e.what());
    }
    if (object.is_object() && object.contains(kKey)) {
      const nlohmann::json& value = object[kKey];
      // A value that is not a string is returned as its JSON text: 42 gives "42" and null gives
      // "null".
      return value.is_string() ? value.get<std::string>() : value.dump();
    }
  }

  Variables environment = processEnvironment();
  // The file's values overwrite the process's, so a key left empty in the file hides the one in
  // the environment and leads to the fallback.
  for (auto& [key, value] : parseEnvLines(text, environment)) environment[key] = value;
  auto it = environment.find(kKey);
  if (it != environment.end() && !it->second.empty()) return it->second;
  return fallback;
}
