/*
 * Reads a gui file in steps: its text under a size limit, then a JSON object, then single values
 * by key. The failures it recognises become a GuiFileError that carries the file, the kind of
 * problem and the details for its message. A missing file, an absent key and a null value are no
 * errors: they give an empty optional, so callers can tell "not stored" from "stored wrongly".
 */
#include "pkg_simple_runner/gui_file.hpp"

#include <cerrno>
#include <cstring>

#include "pkg_core/input_file.hpp"

namespace {

// The meaning of detail depends on the problem: the kind of file, the place of a parse error or
// the type that was found. The code is an errno value and is read for unreadable files only.
std::string problemText(GuiFileError::Problem problem, const std::string& detail, int code,
                        const std::string& key, GuiFileError::Expected expected) {
  using P = GuiFileError::Problem;
  switch (problem) {
    case P::unreadable:
      return "cannot be read: " + std::string(std::strerror(code));
    case P::notRegularFile:
      return "is not a regular file (" + detail + ")";
    case P::tooLarge:
      return "is larger than " + std::to_string(kGuiFileLimit) + " bytes";
    case P::notJson:
      return "is not valid JSON (" + detail + ")";
    case P::notObject:
      return "holds no JSON object";
    case P::wrongType:
      return "the value of \"" + key + "\" is " + detail + ", expected " +
             (expected == GuiFileError::Expected::textList ? "a list of texts" : "a text");
    case P::nulInText:
      return "the value of \"" + key + "\" holds a NUL character (\\u0000)";
  }
  // Reached only by a value outside the cases above. With no default label, compilers can warn
  // when a new enumerator is not handled.
  return detail;
}

std::string typeName(const nlohmann::ordered_json& value) {
  switch (value.type()) {
    case nlohmann::ordered_json::value_t::string:
      return "a text";
    case nlohmann::ordered_json::value_t::boolean:
      return "a truth value";
    case nlohmann::ordered_json::value_t::number_integer:
    case nlohmann::ordered_json::value_t::number_unsigned:
    case nlohmann::ordered_json::value_t::number_float:
      return "a number";
    case nlohmann::ordered_json::value_t::array:
      return "a list";
    case nlohmann::ordered_json::value_t::object:
      return "an object";
    // Null arrives here only as a list item, since both readers return early when the value itself
    // is null.
    default:
      return "another value";
  }
}

// The text of a string value; "\u0000" decodes to a character that would cut a path short.
std::string textWithoutNul(const nlohmann::ordered_json& value, const std::string& key,
                           const std::filesystem::path& file) {
  std::string text = value.get<std::string>();
  if (text.find('\0') != std::string::npos) {
    throw GuiFileError(file, GuiFileError::Problem::nulInText, {}, 0, key);
  }
  return text;
}

}  // namespace

// The base class is initialised before the members, so the message is built from file, detail and
// key before they are moved from.
GuiFileError::GuiFileError(std::filesystem::path file, Problem problem, std::string detail,
                           int code, std::string key, Expected expected)
    : vx::Exception(file.string() + ": " + problemText(problem, detail, code, key, expected)),
      file_(std::move(file)),
      problem_(problem),
      detail_(std::move(detail)),
      code_(code),
      key_(std::move(key)),
      expected_(expected) {}

std::optional<std::string> readGuiFileText(const std::filesystem::path& file) {
  using P = GuiFileError::Problem;
  try {
    return InputFile::read(file, kGuiFileLimit);
  } catch (const InputFile::Error& e) {
    switch (e.problem()) {
      case InputFile::Error::Problem::unreadable:
        // A gui file that does not exist yet is the normal state before the first write, not a
        // failure.
        if (e.code().value() == ENOENT) return std::nullopt;
        throw GuiFileError(file, P::unreadable, {}, e.code().value());
      case InputFile::Error::Problem::notRegularFile:
        throw GuiFileError(file, P::notRegularFile, e.kind());
      case InputFile::Error::Problem::tooLarge:
        // Leaves the switch for the throw below it, which ends every path that has neither
        // returned nor thrown.
        break;
    }
    throw GuiFileError(file, P::tooLarge, {});
  }
}

nlohmann::ordered_json parseGuiText(const std::string& text, const std::filesystem::path& file) {
  using P = GuiFileError::Problem;
  nlohmann::ordered_json map;
  try {
    // parse_error derives from the library's exception class, so its handler must come first, or
    // the byte position would be lost.
    map = nlohmann::ordered_json::parse(text);
  } catch (const nlohmann::ordered_json::parse_error& e) {
    // The position only: the parser's own message quotes the bytes it read.
    throw GuiFileError(file, P::notJson, "error at byte " + std::to_string(e.byte));
  } catch (const nlohmann::ordered_json::exception&) {
    // Takes errors other than syntax: a number beyond the range of a double, such as 1e999, throws
    // out_of_range instead of parse_error.
    throw GuiFileError(file, P::notJson, "not decodable");
  }
  // Valid JSON such as "[]" or "3" stops here, because the readers below look values up by key.
  if (!map.is_object()) throw GuiFileError(file, P::notObject, {});
  return map;
}

// An empty string counts as a stored text and is returned, unlike an absent or null value.
std::optional<std::string> guiText(const nlohmann::ordered_json& map, const std::string& key,
                                   const std::filesystem::path& file) {
  const auto it = map.find(key);
  if (it == map.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) {
    throw GuiFileError(file, GuiFileError::Problem::wrongType, typeName(*it), 0, key,
                       GuiFileError::Expected::text);
  }
  return textWithoutNul(*it, key, file);
}

// One bad item rejects the whole list: ["a", 1] fails with "a list holding a number". An empty
// array gives an empty list, which differs from the empty optional for an absent key.
std::optional<std::vector<std::string>> guiTextList(const nlohmann::ordered_json& map,
                                                    const std::string& key,
                                                    const std::filesystem::path& file) {
  const auto it = map.find(key);
  if (it == map.end() || it->is_null()) return std::nullopt;
  // Builds the error without throwing it; the throw stays visible at each place of use.
  auto wrong = [&](const std::string& found) {
    return GuiFileError(file, GuiFileError::Problem::wrongType, found, 0, key,
                        GuiFileError::Expected::textList);
  };
  if (!it->is_array()) throw wrong(typeName(*it));
  std::vector<std::string> list;
  list.reserve(it->size());
  for (const auto& item : *it) {
    if (!item.is_string()) throw wrong("a list holding " + typeName(item));
    list.push_back(textWithoutNul(item, key, file));
  }
  return list;
}
